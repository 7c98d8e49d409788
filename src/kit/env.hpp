#pragma once
// Environment switches. A variable counts only when it is present and its value is valid UTF-8,
// so a switch never carries bytes that later text code would choke on.

#include <optional>
#include <string>
#include <string_view>

namespace kit::env {

// The value of `name`, or nullopt when it is unset or not valid UTF-8.
std::optional<std::string> get(std::string_view name);

// True when `name` is set to exactly `value` (no trimming, case-sensitive).
bool is_exactly(std::string_view name, std::string_view value);

// As get and is_exactly, but each name is read once per process; later calls return the first
// answer even if the environment changed. Thread-safe. For switches read once per process.
std::optional<std::string> cached_get(std::string_view name);
bool cached_is_exactly(std::string_view name, std::string_view value);

// Forgets every cached answer, so tests can change a switch and read it again.
void reset_cache_for_tests();

}  // namespace kit::env
