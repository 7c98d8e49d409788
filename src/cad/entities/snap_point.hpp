#pragma once
// Snap points and grips of the entity interface. Codes 0..11 are fixed; 255 ends a list early
// for consumers that meet it.

#include <cstdint>

namespace orvo::cad::entities {

enum class SnapPointKind : std::uint8_t {
  Endpoint = 0,
  Midpoint = 1,
  Center = 2,
  GeometricCenter = 3,
  Quadrant = 4,
  Intersection = 5,
  Perpendicular = 6,
  Tangent = 7,
  Nearest = 8,
  Node = 9,
  Insertion = 10,
  Extension = 11,
};

struct SnapPoint {
  SnapPointKind kind = SnapPointKind::Endpoint;
  double x = 0.0, y = 0.0;
  constexpr bool operator==(const SnapPoint&) const = default;
};

}  // namespace orvo::cad::entities
