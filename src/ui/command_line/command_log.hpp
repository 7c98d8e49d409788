#pragma once
// The command log "orvo.log": one line per history entry, unbuffered (each line opens, appends
// and closes the file), "yyyy-MM-dd HH:mm:ss  <prefix><text>" in UTC.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvo::ui::command_line {

// "yyyy-MM-dd HH:mm:ss" for whole seconds since 1970-01-01 UTC (negative times give the epoch).
std::string format_log_time(std::int64_t unix_seconds);

// Creates the folder, opens `path` for appending and writes `line`; the system's error text on
// failure, empty on success.
std::string append_log_line(const std::filesystem::path& path, std::string_view line);

}  // namespace orvo::ui::command_line
