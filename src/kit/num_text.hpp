#pragma once
// Number text, locale-free (std::to_chars / std::from_chars underneath).
//
// Three display forms for floating-point values:
//   disp(x)     the plain form for messages: shortest round-trip digits, never an exponent.
//               2.0 -> "2", 0.5 -> "0.5", -0.0 -> "-0", 1e16 -> "10000000000000000",
//               1e-7 -> "0.0000001".
//   dbg(x)      the debug form: shortest round-trip digits, integral values keep ".0"
//               ("2.0", "-0.0"); scientific ("1e16", "1.5e-5", "1.234e20") when the decimal
//               exponent is below -4 or at least 16.
//   fixed(x, n) exactly n digits after the point ("{:.N}"), correctly rounded from the exact
//               binary value (ties to even); n is clamped to [0, kMaxFixedDigits].
// All three write NaN as "NaN" (whatever its sign bit) and infinities as "inf" / "-inf".
// The float overloads use the shortest digits that round-trip through float.
//
// Parsing: the whole text must be consumed; one leading '+' is accepted; no whitespace is
// skipped; no base prefixes. parse_int gives nullopt when the value does not fit in T.
// parse_f64 also accepts "inf", "infinity" and "nan" in any ASCII case and exponent forms
// ("1e5", "2.5E-3"); a value too large for a double gives nullopt, one too small to represent
// gives zero of the same sign.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace kit {

inline constexpr int kMaxFixedDigits = 1000;

[[nodiscard]] std::string disp(double x);
[[nodiscard]] std::string disp(float x);
[[nodiscard]] std::string dbg(double x);
[[nodiscard]] std::string dbg(float x);
[[nodiscard]] std::string fixed(double x, int n);

template <std::integral T>
  requires(!std::same_as<T, bool>)
[[nodiscard]] std::string disp(T x) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, res.ptr);
}

template <std::integral T>
  requires(!std::same_as<T, bool>)
[[nodiscard]] std::optional<T> parse_int(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars would take the '-' of "+-1".
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  T value{};
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

[[nodiscard]] std::optional<double> parse_f64(std::string_view text);

}  // namespace kit
