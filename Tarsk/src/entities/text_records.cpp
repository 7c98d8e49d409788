#include <tarsk/entities/text_records.hpp>

#include <cmath>

namespace tarsk {

DxfEntityKind kind_of(const RText&) { return DxfEntityKind::RText; }
DxfEntityKind kind_of(const ArcAlignedText&) { return DxfEntityKind::ArcAlignedText; }

std::optional<BoundingBox> bounds_of(const RText& t) {
  // The text is taken as ten heights wide and one height tall.
  const Point3D& p = t.insertion_point;
  const double h = t.height;
  const double dx = std::cos(t.rotation), dy = std::sin(t.rotation);
  const double xs[] = {p.x, p.x + 10 * h * dx, p.x - h * dy, p.x + 10 * h * dx - h * dy};
  const double ys[] = {p.y, p.y + 10 * h * dy, p.y + h * dx, p.y + 10 * h * dy + h * dx};
  BoundingBox box{p, p};
  for (int i = 0; i < 4; ++i) {
    box.min.x = std::fmin(box.min.x, xs[i]);
    box.max.x = std::fmax(box.max.x, xs[i]);
    box.min.y = std::fmin(box.min.y, ys[i]);
    box.max.y = std::fmax(box.max.y, ys[i]);
  }
  return box;
}

std::optional<BoundingBox> bounds_of(const ArcAlignedText& t) {
  const double r = std::fabs(t.offset) + t.radius + t.height;
  const Point3D& c = t.center;
  return BoundingBox{{c.x - r, c.y - r, c.z}, {c.x + r, c.y + r, c.z}};
}

}  // namespace tarsk
