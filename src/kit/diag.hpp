#pragma once
// Unfiltered diagnostics: a whole line to standard error, for output that a switch (not the log
// filter) turns on.

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace kit::diag {

// Writes `line` and a newline to standard error in one write, so lines from several threads
// never interleave.
void write_line(std::string_view line);

template <class... Args>
void eprintln(fmt::format_string<Args...> format, Args&&... args) {
  write_line(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace kit::diag
