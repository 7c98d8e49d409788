#include <tarsk/entities/ole2frame.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const Ole2Frame&) { return DxfEntityKind::Ole2Frame; }

std::optional<BoundingBox> bounds_of(const Ole2Frame& f) {
  const Point3D& a = f.upper_left;
  const Point3D& b = f.lower_right;
  return BoundingBox{{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                     {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}};
}

}  // namespace tarsk
