#include <tarsk/entities/text_records.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const RText&) { return DxfEntityKind::RText; }
DxfEntityKind kind_of(const ArcAlignedText&) { return DxfEntityKind::ArcAlignedText; }

std::optional<BoundingBox> bounds_of(const RText& t) { return BoundingBox{t.insertion_point, t.insertion_point}; }

std::optional<BoundingBox> bounds_of(const ArcAlignedText& t) {
  const double r = std::fabs(t.radius);
  const Point3D& c = t.center;
  return BoundingBox{{c.x - r, c.y - r, c.z}, {c.x + r, c.y + r, c.z}};
}

}  // namespace tarsk
