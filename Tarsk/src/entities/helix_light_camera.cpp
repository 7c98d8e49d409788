// Entity facts of the HELIX, LIGHT, CAMERA, OLEFRAME, SECTION, CENTERLINE, CENTERMARK and GEODATA
// records.
#include <tarsk/entities/entity.hpp>

#include <cmath>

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
  if (h.control_points.empty()) return BoundingBox{h.axis_base_point, h.axis_base_point};
  BoundingBox box{h.control_points.front(), h.control_points.front()};
  for (const Point3D& p : h.control_points) {
    box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
  }
  return box;
}
std::optional<BoundingBox> bounds_of(const Light& l) { return BoundingBox{l.position, l.position}; }
std::optional<BoundingBox> bounds_of(const Camera& c) { return BoundingBox{c.location, c.location}; }
std::optional<BoundingBox> bounds_of(const OleFrame&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Section& s) {
  if (s.vertices.empty()) return std::nullopt;
  BoundingBox box{s.vertices.front(), s.vertices.front()};
  for (const Point3D& p : s.vertices) {
    box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
  }
  return box;
}

std::optional<BoundingBox> bounds_of(const Centerline& c) {
  return BoundingBox{Point3D{std::fmin(c.start_point.x, c.end_point.x), std::fmin(c.start_point.y, c.end_point.y),
                             std::fmin(c.start_point.z, c.end_point.z)},
                     Point3D{std::fmax(c.start_point.x, c.end_point.x), std::fmax(c.start_point.y, c.end_point.y),
                             std::fmax(c.start_point.z, c.end_point.z)}};
}
std::optional<BoundingBox> bounds_of(const CenterMark& m) { return BoundingBox{m.center, m.center}; }
std::optional<BoundingBox> bounds_of(const GeoData& g) { return BoundingBox{g.design_point, g.design_point}; }

}  // namespace tarsk
