#include <orvo/cad/entities/circle.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

bool circle_outline_hit(Point2 center, double radius, Point2 p, double tolerance) {
  const Point2 d = p - center;
  if (d.x == 0.0 && d.y == 0.0) return tolerance >= radius;
  const Point2 n = center + d * (radius / d.length());
  return within_square(n, p, tolerance);
}

Circle::Circle(EntityId id, double cx, double cy, double r) : center{cx, cy}, radius(r) { id_ = id; }

Bounds2D Circle::bounds() const {
  return Bounds2D{{center.x - radius, center.y - radius}, {center.x + radius, center.y + radius}};
}

void Circle::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  const kit::Vec2f c = to_screen(center);
  const kit::Vec2f e = to_screen(Point2{center.x + radius, center.y});
  // Measured on screen, so a rotated view keeps the size.
  const float r = std::hypot(e.x - c.x, e.y - c.y);
  painter.circle(c, r, core::paint::Rgba8::clear(), core::paint::entity_stroke(color, highlighted));
}

bool Circle::hit_test(Point2 p, double tolerance) const { return circle_outline_hit(center, radius, p, tolerance); }

std::vector<SnapPoint> Circle::snap_points() const {
  const double x = center.x, y = center.y, r = radius;
  return {{SnapPointKind::Center, x, y},
          {SnapPointKind::Quadrant, x + r, y},
          {SnapPointKind::Quadrant, x, y + r},
          {SnapPointKind::Quadrant, x - r, y},
          {SnapPointKind::Quadrant, x, y - r}};
}

bool Circle::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    center = to;
    return true;
  }
  if (index <= 4) {
    const double d = to.distance(center);
    if (!(d > 0.0)) return false;
    radius = d;
    return true;
  }
  return false;
}

void Circle::translate(double dx, double dy) { center += Point2{dx, dy}; }
void Circle::rotate(Point2 base, double angle) { center = rotate_point(center, base, angle); }
void Circle::scale(Point2 base, double factor) {
  center = scale_point(center, base, factor);
  radius *= std::abs(factor);
}
void Circle::mirror(Point2 p1, Point2 p2) { center = mirror_point(center, p1, p2); }

bool Circle::crosses_window(Point2 min, Point2 max) const {
  const Point2 nearest{std::clamp(center.x, min.x, max.x), std::clamp(center.y, min.y, max.y)};
  const double g = nearest.distance(center);
  double f = 0.0;
  for (const Point2 corner : {min, Point2{max.x, min.y}, max, Point2{min.x, max.y}}) f = std::max(f, corner.distance(center));
  return g <= radius && radius <= f;
}

bool Circle::inside_window(Point2 min, Point2 max) const {
  return min.x <= center.x - radius && max.x >= center.x + radius && min.y <= center.y - radius &&
         max.y >= center.y + radius;
}

}  // namespace orvo::cad::entities
