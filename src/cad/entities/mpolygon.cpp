#include <orvo/cad/entities/mpolygon.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

template <class F>
void for_xy(MPolygonRecord& r, F&& f) {
  for (MPolygonBoundary& b : r.boundaries) {
    for (kit::Vec3& v : b.vertices) {
      const Point2 p = f(Point2{v.x, v.y});
      v.x = p.x;
      v.y = p.y;
    }
  }
}

}  // namespace

MPolygonEntity::MPolygonEntity(EntityId id, MPolygonRecord r) : record(std::move(r)) { id_ = id; }

Bounds2D MPolygonEntity::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const MPolygonBoundary& bd : record.boundaries) {
    for (const kit::Vec3& v : bd.vertices) b.add(Point2{v.x, v.y});
  }
  return b.is_empty() ? Bounds2D{{0, 0}, {0, 0}} : b;
}

void MPolygonEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                          core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  const float width = (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0) ? 0.0f : 1.0f;
  if (record.boundaries.empty()) return;
  for (const MPolygonBoundary& bd : record.boundaries) {
    if (bd.vertices.size() <= 1) continue;
    std::vector<kit::Vec2f> s;
    for (const kit::Vec3& v : bd.vertices) s.push_back(to_screen(Point2{v.x, v.y}));
    painter.polyline(s, true, core::paint::Stroke{width, c});
    if (s.size() > 2 && !record.fill_type) painter.fill_polygon(s, core::paint::Rgba8{c.r, c.g, c.b, 40});
  }
  if (record.boundaries.front().vertices.empty()) return;
  const Bounds2D b = bounds();
  painter.text(to_screen((b.min + b.max) / 2), core::paint::Anchor::Center, "MPolygon", core::paint::FontSpec{{}, 10.0f},
               core::paint::Rgba8{c.r, c.g, c.b, 120});
}

bool MPolygonEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> MPolygonEntity::snap_points() const {
  std::vector<SnapPoint> out;
  for (const MPolygonBoundary& bd : record.boundaries) {
    for (const kit::Vec3& v : bd.vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  }
  return out;
}

void MPolygonEntity::translate(double dx, double dy) {
  for_xy(record, [&](Point2 p) { return p + Point2{dx, dy}; });
}
void MPolygonEntity::rotate(Point2 base, double angle) {
  for_xy(record, [&](Point2 p) { return rotate_point(p, base, angle); });
}
void MPolygonEntity::scale(Point2 base, double factor) {
  for_xy(record, [&](Point2 p) { return scale_point(p, base, factor); });
}
void MPolygonEntity::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  for_xy(record, [&](Point2 p) { return mirror_point(p, p1, p2); });
}

bool MPolygonEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool MPolygonEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
