#pragma once
// The performance log: plain lines appended to "talvern_perf.log" in the current folder.

#include <string_view>

namespace kit::perf {

// Only when ORVO_PERF_LOG is exactly "1": opens the log for append, writes `line` and a newline,
// and closes it. Every failure is ignored; timing output must never disturb the program.
void append_line(std::string_view line);

}  // namespace kit::perf
