#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>

namespace kit {
namespace {

// Shortest round-trip digits of a finite value: value = d0.d1d2... x 10^exponent.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

template <std::floating_point F>
Decimal shortest_decimal(F x) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
  std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  Decimal dec;
  if (!text.empty() && text.front() == '-') {
    dec.negative = true;
    text.remove_prefix(1);
  }
  const auto e_pos = text.find('e');
  for (char c : text.substr(0, e_pos)) {
    if (c != '.') dec.digits.push_back(c);
  }
  std::string_view exp_text = text.substr(e_pos + 1);
  if (!exp_text.empty() && exp_text.front() == '+') exp_text.remove_prefix(1);
  std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), dec.exponent);
  return dec;
}

enum class IntegralForm : std::uint8_t { Bare, WithPointZero };

std::string positional(const Decimal& dec, IntegralForm form) {
  std::string out;
  if (dec.negative) out.push_back('-');
  const auto len = static_cast<int>(dec.digits.size());
  if (dec.exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-dec.exponent - 1), '0');
    out += dec.digits;
    return out;
  }
  const int int_len = dec.exponent + 1;
  if (len <= int_len) {
    out += dec.digits;
    out.append(static_cast<std::size_t>(int_len - len), '0');
    if (form == IntegralForm::WithPointZero) out += ".0";
    return out;
  }
  out.append(dec.digits, 0, static_cast<std::size_t>(int_len));
  out.push_back('.');
  out.append(dec.digits, static_cast<std::size_t>(int_len));
  return out;
}

std::string scientific(const Decimal& dec) {
  std::string out;
  if (dec.negative) out.push_back('-');
  out.push_back(dec.digits.front());
  if (dec.digits.size() > 1) {
    out.push_back('.');
    out.append(dec.digits, 1);
  }
  out.push_back('e');
  out += disp(dec.exponent);
  return out;
}

template <std::floating_point F>
std::optional<std::string> non_finite(F x) {
  if (std::isnan(x)) return std::string("NaN");
  if (std::isinf(x)) return std::string(x < 0 ? "-inf" : "inf");
  return std::nullopt;
}

template <std::floating_point F>
std::string disp_impl(F x) {
  if (auto special = non_finite(x)) return *special;
  return positional(shortest_decimal(x), IntegralForm::Bare);
}

template <std::floating_point F>
std::string dbg_impl(F x) {
  if (auto special = non_finite(x)) return *special;
  const Decimal dec = shortest_decimal(x);
  // Zero stays positional ("0.0"); its scientific exponent is 0 anyway.
  if (x != 0 && (dec.exponent < -4 || dec.exponent >= 16)) return scientific(dec);
  return positional(dec, IntegralForm::WithPointZero);
}

// For a decimal text that from_chars found out of range: true when its magnitude is tiny
// (underflow), false when it is huge. Only the sign of the decimal order matters, since
// either limit is hundreds of orders away from 1.
bool is_underflow(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  std::size_t i = 0;
  long long order = 0;
  bool found = false;
  long long int_digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (!found && text[i] != '0') {
      found = true;
      order = -int_digits;  // adjusted by the integer length below
    }
    ++int_digits;
  }
  if (found) order += int_digits - 1;
  if (i < text.size() && text[i] == '.') {
    ++i;
    long long frac_index = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++frac_index) {
      if (!found && text[i] != '0') {
        found = true;
        order = -(frac_index + 1);
      }
    }
  }
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exp_negative = text[i] == '-';
      ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
    }
    if (exp_negative) exponent = -exponent;
  }
  return order + exponent < 0;
}

}  // namespace

std::string disp(double x) { return disp_impl(x); }
std::string disp(float x) { return disp_impl(x); }
std::string dbg(double x) { return dbg_impl(x); }
std::string dbg(float x) { return dbg_impl(x); }

std::string fixed(double x, int n) {
  if (auto special = non_finite(x)) return *special;
  n = std::clamp(n, 0, kMaxFixedDigits);
  // Largest finite double has 309 integer digits; add sign, point and the fraction.
  std::string out(static_cast<std::size_t>(320 + n), '\0');
  auto res = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, n);
  out.resize(static_cast<std::size_t>(res.ptr - out.data()));
  return out;
}

std::optional<double> parse_f64(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  double value = 0;
  auto res = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (res.ptr != end) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    if (!is_underflow(text)) return std::nullopt;
    return text.front() == '-' ? -0.0 : 0.0;
  }
  if (res.ec != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace kit
