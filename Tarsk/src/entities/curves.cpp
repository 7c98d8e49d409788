#include <tarsk/entities/curves.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const Ellipse&) { return DxfEntityKind::Ellipse; }
DxfEntityKind kind_of(const Shape&) { return DxfEntityKind::Shape; }
DxfEntityKind kind_of(const Tolerance&) { return DxfEntityKind::Tolerance; }

std::optional<BoundingBox> bounds_of(const Ellipse& e) {
  // The ellipse is c + a cos t + b sin t with b the minor axis (normal x major, scaled by the
  // ratio); along each coordinate it reaches sqrt(a_i^2 + b_i^2), the root of the sum of squares.
  const Point3D& a = e.major_axis;
  Point3D n = e.extrusion;
  const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  n = nl > 1e-12 ? Point3D{n.x / nl, n.y / nl, n.z / nl} : Point3D{0.0, 0.0, 1.0};
  const Point3D b{e.ratio * (n.y * a.z - n.z * a.y), e.ratio * (n.z * a.x - n.x * a.z),
                  e.ratio * (n.x * a.y - n.y * a.x)};
  const Point3D h{std::hypot(a.x, b.x), std::hypot(a.y, b.y), std::hypot(a.z, b.z)};
  const Point3D& c = e.center;
  return BoundingBox{{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}};
}

std::optional<BoundingBox> bounds_of(const Shape& s) { return BoundingBox{s.position, s.position}; }
std::optional<BoundingBox> bounds_of(const Tolerance& t) { return BoundingBox{t.insertion_point, t.insertion_point}; }

}  // namespace tarsk
