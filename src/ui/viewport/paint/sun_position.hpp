#pragma once
// The sun's azimuth and altitude from the viewport's sun settings (date, local time, time zone,
// daylight saving, location), by the general solar position equations: fractional-year series
// for the equation of time and the declination, then the hour angle.

#include <array>
#include <cstdint>

namespace orvo::ui::viewport::paint {

struct SunSettings {
  std::uint32_t hour = 15, minute = 0;
  double latitude = 37.795, longitude = -122.394;  // degrees, north and east positive
  double time_zone = -8.0;                          // hours from UTC
  double north_offset = 0.0;                        // degrees, added when the light is built
  float intensity = 1.0f;
  std::array<float, 3> colour{1.0f, 1.0f, 1.0f};
  std::int32_t year = 2024;
  std::uint32_t month = 9, day = 21;
  bool on = false;
  bool daylight_saving = false;
};

struct SunAngles {
  double azimuth = 0.0;   // degrees clockwise from north, [0, 360)
  double altitude = 0.0;  // degrees above the horizon
};

// Day of the year with the month clamped to 1..12 and the day to 1..31 (no carry).
std::uint32_t day_of_year(std::int32_t year, std::uint32_t month, std::uint32_t day);

SunAngles sun_position(const SunSettings& s);

}  // namespace orvo::ui::viewport::paint
