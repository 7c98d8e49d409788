#include <tarsk/entities/point_cloud.hpp>

namespace tarsk {

DxfEntityKind kind_of(const PointCloud&) { return DxfEntityKind::PointCloud; }
DxfEntityKind kind_of(const PointCloudEx&) { return DxfEntityKind::PointCloudEx; }

std::optional<BoundingBox> bounds_of(const PointCloud& p) { return BoundingBox{p.extents_min, p.extents_max}; }
std::optional<BoundingBox> bounds_of(const PointCloudEx& p) { return BoundingBox{p.extents_min, p.extents_max}; }

}  // namespace tarsk
