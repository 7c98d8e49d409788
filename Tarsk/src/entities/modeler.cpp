#include <tarsk/entities/modeler.hpp>

namespace tarsk {

DxfEntityKind kind_of(const Body&) { return DxfEntityKind::Body; }
DxfEntityKind kind_of(const Solid3D&) { return DxfEntityKind::Solid3D; }
DxfEntityKind kind_of(const Region&) { return DxfEntityKind::Region; }
DxfEntityKind kind_of(const Surface&) { return DxfEntityKind::Surface; }
DxfEntityKind kind_of(const PlaneSurface&) { return DxfEntityKind::PlaneSurface; }

std::optional<BoundingBox> bounds_of(const Body&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Solid3D&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Region&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const Surface&) { return std::nullopt; }
std::optional<BoundingBox> bounds_of(const PlaneSurface&) { return std::nullopt; }

}  // namespace tarsk
