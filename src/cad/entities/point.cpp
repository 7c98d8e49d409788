#include <orvo/cad/entities/point.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

namespace {

constexpr float kCrossHalf = 3.0f;  // pixels: the cross spans 6 px on each diagonal
constexpr float kRingRadius = 5.0f;
constexpr core::paint::Rgba8 kHighlightCross{0, 150, 255, 255};
constexpr core::paint::Rgba8 kHighlightRing{0, 100, 200, 255};

}  // namespace

Point::Point(EntityId id, double x, double y) : position{x, y} { id_ = id; }

Bounds2D Point::bounds() const { return Bounds2D{position, position}; }

void Point::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const kit::Vec2f s = to_screen(position);
  const core::paint::Stroke stroke{1.0f, highlighted ? kHighlightCross : color};
  painter.line({s.x - kCrossHalf, s.y - kCrossHalf}, {s.x + kCrossHalf, s.y + kCrossHalf}, stroke);
  painter.line({s.x - kCrossHalf, s.y + kCrossHalf}, {s.x + kCrossHalf, s.y - kCrossHalf}, stroke);
  if (highlighted) painter.circle(s, kRingRadius, core::paint::Rgba8::clear(), core::paint::Stroke{1.0f, kHighlightRing});
}

bool Point::hit_test(Point2 p, double tolerance) const { return within_square(position, p, tolerance); }

std::vector<SnapPoint> Point::snap_points() const { return {{SnapPointKind::Node, position.x, position.y}}; }

bool Point::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  position = to;
  return true;
}

void Point::translate(double dx, double dy) { position += Point2{dx, dy}; }
void Point::rotate(Point2 base, double angle) { position = rotate_point(position, base, angle); }
void Point::scale(Point2 base, double factor) { position = scale_point(position, base, factor); }
void Point::mirror(Point2 p1, Point2 p2) { position = mirror_point(position, p1, p2); }

bool Point::crosses_window(Point2 min, Point2 max) const { return inside_window(min, max); }

bool Point::inside_window(Point2 min, Point2 max) const {
  return min.x <= position.x && position.x <= max.x && min.y <= position.y && position.y <= max.y;
}

}  // namespace orvo::cad::entities
