#include <tarsk/entities/modeler.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const Body&) { return DxfEntityKind::Body; }
DxfEntityKind kind_of(const Solid3D&) { return DxfEntityKind::Solid3D; }
DxfEntityKind kind_of(const Region&) { return DxfEntityKind::Region; }
DxfEntityKind kind_of(const Surface&) { return DxfEntityKind::Surface; }
DxfEntityKind kind_of(const PlaneSurface&) { return DxfEntityKind::PlaneSurface; }

DxfEntityKind kind_of(const NurbSurface&) { return DxfEntityKind::NurbSurface; }
std::optional<BoundingBox> bounds_of(const NurbSurface& s) {
  if (s.control_points.empty()) return std::nullopt;
  BoundingBox box{s.control_points.front(), s.control_points.front()};
  for (const Point3D& p : s.control_points) {
    box.min = Point3D{std::fmin(box.min.x, p.x), std::fmin(box.min.y, p.y), std::fmin(box.min.z, p.z)};
    box.max = Point3D{std::fmax(box.max.x, p.x), std::fmax(box.max.y, p.y), std::fmax(box.max.z, p.z)};
  }
  return box;
}

DxfEntityKind kind_of(const ExtrudedSurface&) { return DxfEntityKind::ExtrudedSurface; }
DxfEntityKind kind_of(const RevolvedSurface&) { return DxfEntityKind::RevolvedSurface; }
DxfEntityKind kind_of(const SweptSurface&) { return DxfEntityKind::SweptSurface; }
DxfEntityKind kind_of(const LoftedSurface&) { return DxfEntityKind::LoftedSurface; }
std::optional<BoundingBox> bounds_of(const ExtrudedSurface&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const RevolvedSurface&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const SweptSurface&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const LoftedSurface&) { return std::nullopt; }

std::optional<BoundingBox> bounds_of(const Body&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Solid3D&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Region&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Surface&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const PlaneSurface&) { return std::nullopt; }

}  // namespace tarsk
