#include <tarsk/reader/pair.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarsk {

namespace {

constexpr bool is_ascii_ws(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

std::optional<double> standard_parse(std::string_view text) {
  double value = 0;
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  auto res = std::from_chars(t.data(), t.data() + t.size(), value);
  if (res.ec != std::errc{} || res.ptr != t.data() + t.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The integer form of the integer getters: sign and digits, magnitude capped at 2^31.
std::optional<std::int64_t> plain_integer(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == t.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < t.size(); ++i) {
    if (!is_digit(t[i])) return std::nullopt;
    magnitude = magnitude * 10 + (t[i] - '0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  return negative ? -magnitude : magnitude;
}

template <class I>
DxfResult<I> as_integer(const DxfPair& pair, const char* expected) {
  std::string_view t = pair.value_str();
  if (auto v = plain_integer(t)) {
    if (*v >= std::numeric_limits<std::int32_t>::min() && *v <= std::numeric_limits<std::int32_t>::max() &&
        *v >= std::numeric_limits<I>::min() && *v <= std::numeric_limits<I>::max()) {
      return static_cast<I>(*v);
    }
  }
  if (auto x = parse_f64_fast(t)) {
    const double lo = static_cast<double>(std::numeric_limits<I>::min());
    const double hi = static_cast<double>(std::numeric_limits<I>::max());
    const double clamped = std::fmin(std::fmax(*x, lo), hi);
    const I truncated = static_cast<I>(std::trunc(clamped));
    if (std::fabs(*x - static_cast<double>(truncated)) < 0.001) return truncated;
  }
  return kit::Err(DxfError(DxfError::InvalidValue{pair.code, pair.value, expected, std::nullopt}));
}

}  // namespace

std::string_view trim_ws_end(std::string_view text) noexcept {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    if (is_ascii_ws(c)) {
      text.remove_suffix(1);
    } else if (c >= 0x80) {
      return kit::utf8::trim_end(text);
    } else {
      break;
    }
  }
  return text;
}

std::string_view trim_ws(std::string_view text) noexcept {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.front());
    if (is_ascii_ws(c)) {
      text.remove_prefix(1);
    } else if (c >= 0x80) {
      text = kit::utf8::trim_start(text);
      break;
    } else {
      break;
    }
  }
  return trim_ws_end(text);
}

std::string upper_name(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return kit::utf8::to_upper(text);
  }
  return kit::ascii_upper(text);
}

std::string_view DxfPair::value_str() const { return trim_ws(value); }

DxfResult<double> DxfPair::as_f64() const {
  if (auto v = parse_f64_fast(value)) return *v;
  return kit::Err(DxfError(DxfError::InvalidValue{code, value, "f64 float", std::nullopt}));
}

DxfResult<std::int32_t> DxfPair::as_i32() const { return as_integer<std::int32_t>(*this, "i32 integer"); }
DxfResult<std::int16_t> DxfPair::as_i16() const { return as_integer<std::int16_t>(*this, "i16 integer"); }

bool DxfPair::is_marker(std::string_view name) const {
  return code == 0 && kit::iequals_ascii(value_str(), name);
}
bool DxfPair::is_endsec() const { return is_marker("ENDSEC"); }
bool DxfPair::is_section() const { return is_marker("SECTION"); }

// The syntax is scanned here (sign, digits, an optional fraction and exponent, "5." and "1e"
// accepted) and the value is correctly rounded, so a number read and written again is the same
// number (summing tenths would move the last digit on every save). Most numbers of a drawing
// take the exact route: at most 2^53 as an integer of all their digits and a power of ten up to
// 10^22, which one multiplication or division rounds correctly; the others go to from_chars.
std::optional<double> parse_f64_fast(std::string_view text) {
  const std::string_view t = trim_ws(text);
  if (t.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (t[0] == '+' || t[0] == '-') {
    negative = t[0] == '-';
    i = 1;
    if (t.size() == 1) return std::nullopt;
  }
  const char first = t[i];
  if (first == 'I' || first == 'N' || first == 'i' || first == 'n') return standard_parse(t);
  std::uint64_t mantissa = 0;   // every digit, while it fits
  int digits = 0;
  bool any_digits = false;
  int fraction_digits = 0;
  for (; i < t.size() && is_digit(t[i]); ++i) {
    any_digits = true;
    if (mantissa != 0 || t[i] != '0') {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(t[i] - '0');
      if (++digits > 19) return standard_parse(t);
    }
  }
  if (i < t.size() && t[i] == '.') {
    ++i;   // "5." and "5.e2"
    for (; i < t.size() && is_digit(t[i]); ++i) {
      any_digits = true;
      ++fraction_digits;
      if (mantissa != 0 || t[i] != '0') {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(t[i] - '0');
        if (++digits > 19) digits = 99;   // too long for the exact route
      }
    }
  }
  if (!any_digits) return std::nullopt;
  const std::size_t mantissa_end = i;
  bool exponent_digits = false;
  int exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) {
      exponent_negative = t[i] == '-';
      ++i;
    }
    for (; i < t.size() && is_digit(t[i]); ++i) {
      exponent_digits = true;
      if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != t.size()) return standard_parse(t);
  const long scale = static_cast<long>(exponent) - fraction_digits;
  if (digits <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
    double value = static_cast<double>(mantissa);
    value = scale < 0 ? value / kPow10[static_cast<std::size_t>(-scale)] : value * kPow10[static_cast<std::size_t>(scale)];
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
  }
  // An exponent without digits counts as none ("1e", "1.5E+").
  std::string_view number = exponent_digits ? t : t.substr(0, mantissa_end);
  if (number.front() == '+') number.remove_prefix(1);
  double value = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
  if (res.ec == std::errc::result_out_of_range) {
    if (exponent > 0) return std::nullopt;   // beyond the largest double
    return negative ? -0.0 : 0.0;            // below the smallest: zero
  }
  if (res.ec != std::errc{} || res.ptr != number.data() + number.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::uint64_t> parse_handle_hex(std::string_view text) {
  std::string_view t = trim_ws(text);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : t) {
    unsigned digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
    value = (value << 4) | digit;
  }
  return value;
}

DxfResult<std::string> decode_hex_text(std::string_view text) {
  const std::string_view t = trim_ws(text);
  if (t.size() % 2 != 0) {
    return kit::Err(DxfError(DxfError::InvalidFormat{fmt::format("hex string has odd length ({})", t.size())}));
  }
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  auto quoted = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    std::string out = "'";
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += fmt::format("\\u{{{:x}}}", u);
    } else if (u >= 0x80) {
      kit::utf8::append(out, static_cast<char32_t>(u));
    } else {
      out += c;
    }
    return out + "'";
  };
  std::string bytes;
  bytes.reserve(t.size() / 2);
  for (std::size_t i = 0; i < t.size(); i += 2) {
    const int hi = nibble(t[i]);
    if (hi < 0) return kit::Err(DxfError(DxfError::InvalidFormat{"invalid hex digit: " + quoted(t[i])}));
    const int lo = nibble(t[i + 1]);
    if (lo < 0) return kit::Err(DxfError(DxfError::InvalidFormat{"invalid hex digit: " + quoted(t[i + 1])}));
    bytes.push_back(static_cast<char>((hi << 4) | lo));
  }
  return bytes;
}

}  // namespace tarsk
