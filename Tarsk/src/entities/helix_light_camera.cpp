// Entity facts of the HELIX, LIGHT, CAMERA, OLEFRAME, SECTION, CENTERLINE, CENTERMARK and GEODATA
// records.
#include <tarsk/entities/entity.hpp>

#include <cmath>
#include <limits>

namespace tarsk {

DxfEntityKind kind_of(const Helix&) { return DxfEntityKind::Helix; }
DxfEntityKind kind_of(const Light&) { return DxfEntityKind::Light; }
DxfEntityKind kind_of(const Camera&) { return DxfEntityKind::Camera; }
DxfEntityKind kind_of(const OleFrame&) { return DxfEntityKind::OleFrame; }
DxfEntityKind kind_of(const Section&) { return DxfEntityKind::Section; }
DxfEntityKind kind_of(const Centerline&) { return DxfEntityKind::Centerline; }
DxfEntityKind kind_of(const CenterMark&) { return DxfEntityKind::CenterMark; }
DxfEntityKind kind_of(const GeoData&) { return DxfEntityKind::GeoData; }

std::optional<BoundingBox> bounds_of(const Helix& h) {
  if (h.control_points.empty()) {
    // No curve stored: the cylinder the turns wind around.
    const Point3D& a = h.axis_vector;
    const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const Point3D dir = length > 1e-10 ? Point3D{a.x / length, a.y / length, a.z / length} : Point3D{0.0, 0.0, 1.0};
    const Point3D& b = h.axis_base_point;
    const double rise = h.turns * h.turn_height;
    const Point3D top{b.x + rise * dir.x, b.y + rise * dir.y, b.z + rise * dir.z};
    const double lo_x = std::fmin(b.x, top.x) - h.radius, hi_x = std::fmax(b.x, top.x) + h.radius;
    const double lo_y = std::fmin(b.y, top.y) - h.radius, hi_y = std::fmax(b.y, top.y) + h.radius;
    return BoundingBox{{std::fmin(lo_x, hi_x), std::fmin(lo_y, hi_y), std::fmin(b.z, top.z)},
                       {std::fmax(lo_x, hi_x), std::fmax(lo_y, hi_y), std::fmax(b.z, top.z)}};
  }
  BoundingBox box{h.control_points.front(), h.control_points.front()};
  for (const Point3D& p : h.control_points) {
    box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
  }
  return box;
}
std::optional<BoundingBox> bounds_of(const Light& l) { return BoundingBox{l.position, l.position}; }
std::optional<BoundingBox> bounds_of(const Camera& c) {
  const Point3D& a = c.location;
  const Point3D& b = c.target;
  return BoundingBox{{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                     {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}};
}
std::optional<BoundingBox> bounds_of(const OleFrame&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Section& s) {
  if (s.vertices.empty() && s.back_line_vertices.empty()) return std::nullopt;
  const double inf = std::numeric_limits<double>::infinity();
  BoundingBox box{{inf, inf, inf}, {-inf, -inf, -inf}};
  for (const auto* list : {&s.vertices, &s.back_line_vertices}) {
    for (const Point3D& p : *list) {
      box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
      box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
    }
  }
  return box;
}

std::optional<BoundingBox> bounds_of(const Centerline& c) {
  const Point3D& s = c.start_point;
  const Point3D& e = c.end_point;
  const Point3D d{e.x - s.x, e.y - s.y, e.z - s.z};
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(length >= 1e-10)) return BoundingBox{s, s};
  const Point3D u{d.x / length, d.y / length, d.z / length};
  const Point3D a{s.x - u.x * c.start_extension, s.y - u.y * c.start_extension, s.z - u.z * c.start_extension};
  const Point3D b{e.x + u.x * c.end_extension, e.y + u.y * c.end_extension, e.z + u.z * c.end_extension};
  return BoundingBox{{std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)},
                     {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}};
}
std::optional<BoundingBox> bounds_of(const CenterMark& m) {
  const double a = m.cross_size + std::fmax(m.extension_left, m.extension_right);
  const double b = m.cross_size + std::fmax(m.extension_top, m.extension_bottom);
  const double c = std::fabs(std::cos(m.rotation)), s = std::fabs(std::sin(m.rotation));
  const double hx = std::fmax(a * c + b * s, a);
  const double hy = std::fmax(a * s + b * c, b);
  const Point3D& p = m.center;
  return BoundingBox{{p.x - hx, p.y - hy, p.z}, {p.x + hx, p.y + hy, p.z}};
}
// Georeferencing data is not drawn geometry.
std::optional<BoundingBox> bounds_of(const GeoData&) { return std::nullopt; }

}  // namespace tarsk
