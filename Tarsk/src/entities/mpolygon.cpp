#include <tarsk/entities/mpolygon.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const MPolygon&) { return DxfEntityKind::MPolygon; }

std::optional<BoundingBox> bounds_of(const MPolygon& m) {
  std::optional<BoundingBox> box;
  for (const MPolygonBoundary& b : m.boundaries) {
    for (const Point3D& p : b.vertices) {
      if (!box) {
        box = BoundingBox{p, p};
        continue;
      }
      box->min = Point3D{std::fmin(box->min.x, p.x), std::fmin(box->min.y, p.y), std::fmin(box->min.z, p.z)};
      box->max = Point3D{std::fmax(box->max.x, p.x), std::fmax(box->max.y, p.y), std::fmax(box->max.z, p.z)};
    }
  }
  return box;
}

}  // namespace tarsk
