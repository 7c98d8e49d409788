#include <orvo/cad/entities/viewport.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

double edge_distance(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-10) return p.distance(a);
  const double s = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  return (a + d * s).distance(p);
}

}  // namespace

ViewportEntity::ViewportEntity(EntityId id, Point2 at, double w, double h) : center(at), width(w), height(h) { id_ = id; }

std::array<Point2, 4> ViewportEntity::corners() const {
  const Point2 half{width / 2, height / 2};
  const Point2 mn = center - half, mx = center + half;
  return {mn, Point2{mx.x, mn.y}, mx, Point2{mn.x, mx.y}};
}

Bounds2D ViewportEntity::bounds() const {
  const Point2 half{width / 2, height / 2};
  return {center - half, center + half};
}

void ViewportEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                          core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Stroke frame{highlighted ? 2.0f : 1.0f, highlighted ? kHighlight : color};
  const auto c = corners();
  for (std::size_t i = 0; i < 4; ++i) painter.line(to_screen(c[i]), to_screen(c[(i + 1) % 4]), frame);
  const kit::Vec2f s = to_screen(center);
  const core::paint::Stroke mark{1.0f, frame.color};
  painter.line({s.x - 5, s.y}, {s.x + 5, s.y}, mark);
  painter.line({s.x, s.y - 5}, {s.x, s.y + 5}, mark);
}

bool ViewportEntity::hit_test(Point2 p, double tolerance) const {
  const auto c = corners();
  for (std::size_t i = 0; i < 4; ++i) {
    if (edge_distance(p, c[i], c[(i + 1) % 4]) <= tolerance) return true;
  }
  return false;
}

std::vector<SnapPoint> ViewportEntity::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Center, center.x, center.y}};
  for (const Point2& c : corners()) out.push_back({SnapPointKind::Endpoint, c.x, c.y});
  return out;
}

bool ViewportEntity::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    center = to;
    return true;
  }
  if (index > 4) return false;
  const Point2 opposite = corners()[(index - 1 + 2) % 4];
  width = std::abs(opposite.x - to.x);
  height = std::abs(opposite.y - to.y);
  center = (opposite + to) / 2;
  return true;
}

void ViewportEntity::translate(double dx, double dy) { center += Point2{dx, dy}; }

void ViewportEntity::rotate(Point2 base, double angle) {
  center = rotate_point(center, base, angle);
  twist_angle += angle * kDegreesPerRadian;
}

void ViewportEntity::scale(Point2 base, double factor) {
  center = scale_point(center, base, factor);
  width *= std::abs(factor);
  height *= std::abs(factor);
}

void ViewportEntity::mirror(Point2 p1, Point2 p2) {
  center = mirror_point(center, p1, p2);
  twist_angle = -twist_angle;
}

bool ViewportEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool ViewportEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
