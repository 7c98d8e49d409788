#pragma once
// A duration as log lines print it: the largest unit that keeps the value at least 1 (s, ms, µs,
// ns) with a fixed number of decimals, e.g. "1.5s", "12.3ms", "850.0µs", "7.0ns".

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kit {

[[nodiscard]] inline std::string format_duration(std::chrono::nanoseconds d, int decimals = 1) {
  const double ns = static_cast<double>(d.count());
  const double a = ns < 0 ? -ns : ns;
  double value = ns;
  const char* unit = "ns";
  if (a >= 1e9) {
    value = ns / 1e9, unit = "s";
  } else if (a >= 1e6) {
    value = ns / 1e6, unit = "ms";
  } else if (a >= 1e3) {
    value = ns / 1e3, unit = "\u00B5s";
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f%s", decimals < 0 ? 0 : decimals, value, unit);
  return buf;
}

}  // namespace kit
