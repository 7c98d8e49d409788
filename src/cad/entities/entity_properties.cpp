#include <orvo/cad/entities/entity_properties.hpp>

#include <cmath>

namespace orvo::cad::entities {

std::string transparency_display(std::uint8_t alpha) {
  if (alpha == 0) return "0 (opaque)";
  const long pct = std::lround(static_cast<double>(alpha) / 255.0 * 90.0);
  return std::to_string(pct);
}

}  // namespace orvo::cad::entities
