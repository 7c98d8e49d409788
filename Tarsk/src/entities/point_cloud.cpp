#include <tarsk/entities/point_cloud.hpp>

namespace tarsk {

DxfEntityKind kind_of(const PointCloud&) { return DxfEntityKind::PointCloud; }
DxfEntityKind kind_of(const PointCloudEx&) { return DxfEntityKind::PointCloudEx; }

namespace {
// All-zero extents mean none were recorded.
std::optional<BoundingBox> extents_box(const Point3D& lo, const Point3D& hi) {
  const Point3D zero{0.0, 0.0, 0.0};
  if (lo == zero && hi == zero) return std::nullopt;
  return BoundingBox{lo, hi};
}
}  // namespace
std::optional<BoundingBox> bounds_of(const PointCloud& p) { return extents_box(p.extents_min, p.extents_max); }
std::optional<BoundingBox> bounds_of(const PointCloudEx& p) { return extents_box(p.extents_min, p.extents_max); }

}  // namespace tarsk
