#include <pilkor/writer/writer.hpp>

#include <kit/num_text.hpp>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>

namespace pilkor::writer {

std::string format_exponent(double x, int digits) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits);
  std::string text(buf, res.ptr);
  const auto e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string_view exp = std::string_view(text).substr(e + 1);
  bool negative = false;
  if (!exp.empty() && (exp.front() == '+' || exp.front() == '-')) {
    negative = exp.front() == '-';
    exp.remove_prefix(1);
  }
  while (exp.size() > 1 && exp.front() == '0') exp.remove_prefix(1);
  mantissa.append("e");
  if (negative) mantissa.append("-");
  mantissa.append(exp);
  return mantissa;
}

std::string format_sat_number(double x) {
  if (x == 0.0) return "0";
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
  const double a = std::abs(x);
  if (a < 0.0001 || a >= 1e12) return format_exponent(x, 15);
  std::string text = kit::fixed(x, 15);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.push_back('0');
  return text;
}

std::string format_sat_vector(double x, double y, double z) {
  std::string out = format_sat_number(x);
  out.append(" ").append(format_sat_number(y)).append(" ").append(format_sat_number(z));
  return out;
}

std::string format_knot_list(std::span<const double> knots) {
  std::string out;
  std::size_t i = 0;
  while (i < knots.size()) {
    std::size_t m = 1;
    while (i + m < knots.size() && std::abs(knots[i + m] - knots[i]) < 1e-12) ++m;
    if (!out.empty()) out.push_back(' ');
    out.append(format_sat_number(knots[i])).append(" ").append(std::to_string(m));
    i += m;
  }
  return out;
}

std::string acis_date_text(std::int64_t unix_seconds) {
  if (unix_seconds < 0) unix_seconds = 0;
  const std::int64_t days = unix_seconds / 86400;
  const std::int64_t secs = unix_seconds % 86400;
  // Civil date from days since the epoch (proleptic Gregorian).
  const std::int64_t z = days + 719468;
  const std::int64_t era = z / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t year = yoe + era * 400;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  static constexpr std::array<const char*, 7> kDays{"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto two = [](std::int64_t v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? std::string("0").append(s) : s;
  };
  std::string out = kDays[static_cast<std::size_t>(days % 7)];
  out.append(" ").append(kMonths[static_cast<std::size_t>(month - 1)]).append(" ");
  if (day < 10) out.push_back(' ');
  out.append(std::to_string(day)).append(" ");
  out.append(two(secs / 3600)).append(":").append(two(secs / 60 % 60)).append(":").append(two(secs % 60));
  out.append(" ").append(std::to_string(year));
  return out;
}

std::string acis_date_text() {
  const auto now = std::chrono::system_clock::now();
  return acis_date_text(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
}

std::int32_t rgb_to_aci(float r, float g, float b) {
  auto one = [](float v) { return std::abs(v - 1.0f) < 0.01f; };
  auto zero = [](float v) { return std::abs(v) < 0.01f; };
  if (one(r)) {
    if (zero(g) && zero(b)) return 1;
    if (one(g) && zero(b)) return 2;
  }
  if (zero(r)) {
    if (one(g) && zero(b)) return 3;
    if (one(g) && one(b)) return 4;
    if (zero(g) && one(b)) return 5;
  }
  if (one(r)) {
    if (zero(g) && one(b)) return 6;
    if (one(g) && one(b)) return 7;
  }
  const float m = (r + g + b) / 3.0f;
  if (std::abs(r - m) < 0.05f && std::abs(g - m) < 0.05f && std::abs(b - m) < 0.05f) return 8;
  static constexpr std::array<std::array<float, 3>, 7> kColours{
      {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}}};
  std::int32_t best = 1;
  float best_d = 0.0f;
  for (std::size_t i = 0; i < kColours.size(); ++i) {
    const auto& c = kColours[i];
    const float d = (r - c[0]) * (r - c[0]) + (g - c[1]) * (g - c[1]) + (b - c[2]) * (b - c[2]);
    if (i == 0 || d < best_d) {
      best_d = d;
      best = static_cast<std::int32_t>(i + 1);
    }
  }
  return best;
}

}  // namespace pilkor::writer
