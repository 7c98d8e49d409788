#pragma once
// Writing every live body of a kernel model as one ACIS stream: SAT text (format version 400)
// or SAB bytes of the caller's version. The model is only read. A write fails (AcisError of kind
// GeometryConversion) only for a body without lumps or ids that disagree with the model's arenas;
// no partial stream is returned.

#include <pilkor/acis_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

namespace pilkor::writer {

[[nodiscard]] kit::Result<std::string, AcisError> write_sat(const hovik::topo::Model& model);
[[nodiscard]] kit::Result<std::vector<std::uint8_t>, AcisError> write_sab(const hovik::topo::Model& model,
                                                                         std::uint32_t version);

// Text forms of SAT values.
std::string format_sat_number(double x);
std::string format_sat_vector(double x, double y, double z);
std::string format_knot_list(std::span<const double> knots);
// "-d.ddd...e-N" with `digits` fraction digits, correctly rounded; no "+" and no leading zeros.
std::string format_exponent(double x, int digits);

// "Thu Mar  5 07:08:09 2026" for a time in seconds since 1970-01-01 UTC (earlier times clamp).
std::string acis_date_text(std::int64_t unix_seconds);
std::string acis_date_text();

// The colour index (1..8) nearest to a body colour.
std::int32_t rgb_to_aci(float r, float g, float b);

}  // namespace pilkor::writer

namespace pilkor {
using writer::write_sab;
using writer::write_sat;
}  // namespace pilkor
