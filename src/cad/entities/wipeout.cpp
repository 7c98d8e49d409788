#include <orvo/cad/entities/wipeout.hpp>

#include <orvo/cad/entities/block_primitive.hpp>
#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kMask{30, 30, 35, 255};
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr core::paint::Rgba8 kVertexMark{0, 100, 200, 255};

}  // namespace

Wipeout::Wipeout(EntityId id, std::vector<Point2> points) : vertices(std::move(points)) { id_ = id; }

void Wipeout::paint_fill(std::span<const Point2> vertices, core::paint::Painter& painter,
                         const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color, bool highlighted,
                         bool frame_shown) {
  if (vertices.size() <= 2) return;
  std::vector<kit::Vec2f> s;
  s.reserve(vertices.size());
  for (const Point2& v : vertices) s.push_back(to_screen(v));
  painter.fill_polygon(s, kMask);
  if (!highlighted && !frame_shown) return;
  const core::paint::Stroke stroke{highlighted ? 2.0f : 1.0f, highlighted ? kHighlight : color};
  for (std::size_t i = 0; i < s.size(); ++i) painter.line(s[i], s[(i + 1) % s.size()], stroke);
  if (!highlighted) return;
  for (const kit::Vec2f& p : s) {
    painter.rect({{p.x - 2, p.y - 2}, {p.x + 2, p.y + 2}}, kVertexMark, core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
  }
}

Bounds2D Wipeout::bounds() const { return bounds_of_or_zero(vertices); }

void Wipeout::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                   bool highlighted) const {
  paint_fill(vertices, painter, to_screen, color, highlighted, true);
}

bool Wipeout::hit_test(Point2 p, double tolerance) const {
  if (vertices.size() < 3) return false;
  if (point_in_polygon(vertices, p)) return true;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    if (segment_hit_square(p, vertices[i], vertices[(i + 1) % vertices.size()], tolerance)) return true;
  }
  return false;
}

std::vector<SnapPoint> Wipeout::snap_points() const {
  std::vector<SnapPoint> out;
  for (const Point2& v : vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  return out;
}

bool Wipeout::move_grip(std::size_t index, Point2 to) {
  if (index >= vertices.size()) return false;
  vertices[index] = to;
  return true;
}

void Wipeout::translate(double dx, double dy) {
  for (Point2& v : vertices) v += Point2{dx, dy};
}
void Wipeout::rotate(Point2 base, double angle) {
  for (Point2& v : vertices) v = rotate_point(v, base, angle);
}
void Wipeout::scale(Point2 base, double factor) {
  for (Point2& v : vertices) v = scale_point(v, base, factor);
}
void Wipeout::mirror(Point2 p1, Point2 p2) {
  for (Point2& v : vertices) v = mirror_point(v, p1, p2);
}

bool Wipeout::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Wipeout::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
