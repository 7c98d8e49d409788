#include <orvo/ui/viewport/paint/sun_position.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

bool leap(std::int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::uint32_t day_of_year(std::int32_t year, std::uint32_t month, std::uint32_t day) {
  constexpr std::uint32_t kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const std::uint32_t d = std::clamp<std::uint32_t>(day, 1, 31);
  const std::uint32_t m = std::clamp<std::uint32_t>(month, 1, 12);
  return d + kBefore[m - 1] + (m >= 3 && leap(year) ? 1 : 0);
}

SunAngles sun_position(const SunSettings& s) {
  const double doy = day_of_year(s.year, s.month, s.day);
  const double h = s.hour + s.minute / 60.0 - (s.daylight_saving ? 1.0 : 0.0);
  const double g = 0.01721420632103996 * (doy - 1.0 + (h - 12.0) / 24.0);
  const double eot = 229.18 * (0.000075 + 0.001868 * std::cos(g) - 0.032077 * std::sin(g) -
                               0.014615 * std::cos(2 * g) - 0.040849 * std::sin(2 * g));
  const double decl = 0.006918 - 0.399912 * std::cos(g) + 0.070257 * std::sin(g) - 0.006758 * std::cos(2 * g) +
                      0.000907 * std::sin(2 * g) - 0.002697 * std::cos(3 * g) + 0.00148 * std::sin(3 * g);
  const double tst = h * 60.0 + eot + 4.0 * s.longitude - 60.0 * s.time_zone;
  const double ha = (tst / 4.0 - 180.0) * kDeg;
  const double phi = s.latitude * kDeg;
  const double c = std::clamp(std::sin(phi) * std::sin(decl) + std::cos(phi) * std::cos(decl) * std::cos(ha), -1.0, 1.0);
  SunAngles out;
  out.altitude = std::asin(c) / kDeg;
  double az = std::atan2(std::sin(ha), std::cos(ha) * std::sin(phi) - std::tan(decl) * std::cos(phi)) / kDeg + 180.0;
  az = std::fmod(az, 360.0);
  if (az < 0.0) az += 360.0;
  out.azimuth = az;
  return out;
}

}  // namespace orvo::ui::viewport::paint
