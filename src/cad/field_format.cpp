#include <orvo/cad/field_format.hpp>

#include <kit/num.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace orvo::cad::field {

namespace {

constexpr std::array<std::string_view, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};

struct CivilDate {
  std::int64_t year;
  unsigned month, day;
};

// Days since 1970-01-01 to the proleptic Gregorian calendar.
CivilDate civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {m <= 2 ? y + 1 : y, m, d};
}

std::string padded(std::int64_t v, int width) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

std::string integer_or_four_decimals(double value) {
  const double r = std::round(value);  // half away from zero
  if (std::abs(value - r) < 1e-9) return std::to_string(kit::saturating_cast<std::int64_t>(r));
  return format_fixed(value, 4);
}

}  // namespace

std::string format_fixed(double value, std::uint64_t precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  const int p = static_cast<int>(std::min(precision, kMaxPrecision));
  std::string buf(static_cast<std::size_t>(p) + 400, '\0');
  const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, p);
  buf.resize(res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - buf.data()) : 0);
  return buf;
}

std::string format_number(double value, std::optional<std::string_view> format) {
  if (format) {
    if (const std::size_t at = format->find("%pr"); at != std::string_view::npos) {
      std::size_t end = at + 3;
      while (end < format->size() && (*format)[end] >= '0' && (*format)[end] <= '9') ++end;
      const std::string_view run = format->substr(at + 3, end - at - 3);
      std::uint64_t p = 0;
      const auto res = std::from_chars(run.data(), run.data() + run.size(), p);
      if (!run.empty() && res.ec == std::errc() && res.ptr == run.data() + run.size()) return format_fixed(value, p);
    }
  }
  return integer_or_four_decimals(value);
}

std::string format_date(std::int64_t seconds, std::string_view picture) {
  // Floor division without forming days * 86400, which overflows near the ends of the range.
  std::int64_t days = seconds / 86400;
  std::int64_t sod = seconds % 86400;
  if (sod < 0) {
    sod += 86400;
    days -= 1;
  }
  const CivilDate date = civil_from_days(days);
  const std::int64_t weekday = ((days + 4) % 7 + 7) % 7;
  const std::int64_t hour = sod / 3600, minute = (sod % 3600) / 60, second = sod % 60;
  std::string out;
  std::size_t i = 0;
  while (i < picture.size()) {
    const char c = picture[i];
    std::size_t n = 1;
    while (i + n < picture.size() && picture[i + n] == c) ++n;
    i += n;
    switch (c) {
      case 'y': {
        const std::int64_t yy = ((date.year % 100) + 100) % 100;
        out += n == 1 ? std::to_string(yy) : n == 2 ? padded(yy, 2) : padded(date.year, 4);
        break;
      }
      case 'M':
        out += n == 1 ? std::to_string(date.month)
               : n == 2 ? padded(date.month, 2)
               : n == 3 ? std::string(kMonths[date.month - 1].substr(0, 3))
                        : std::string(kMonths[date.month - 1]);
        break;
      case 'd':
        out += n == 1 ? std::to_string(date.day)
               : n == 2 ? padded(date.day, 2)
               : n == 3 ? std::string(kWeekdays[static_cast<std::size_t>(weekday)].substr(0, 3))
                        : std::string(kWeekdays[static_cast<std::size_t>(weekday)]);
        break;
      case 'H': out += n == 1 ? std::to_string(hour) : padded(hour, 2); break;
      case 'h': {
        const std::int64_t h12 = hour % 12 == 0 ? 12 : hour % 12;
        out += n == 1 ? std::to_string(h12) : padded(h12, 2);
        break;
      }
      case 'm': out += n == 1 ? std::to_string(minute) : padded(minute, 2); break;
      case 's': out += n == 1 ? std::to_string(second) : padded(second, 2); break;
      case 't': {
        const bool am = sod < 43200;
        out += n == 1 ? (am ? "A" : "P") : (am ? "AM" : "PM");
        break;
      }
      default: out.append(n, c); break;
    }
  }
  return out;
}

}  // namespace orvo::cad::field
