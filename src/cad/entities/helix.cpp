#include <orvo/cad/entities/helix.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

std::size_t HelixEntity::segment_count() const {
  const double n = std::ceil(48.0 * std::abs(helix.turns));
  return static_cast<std::size_t>(std::clamp(n, 24.0, 4096.0));
}

Bounds2D HelixEntity::bounds() const {
  const double r = std::abs(helix.radius);
  const Point2 c = centre();
  return Bounds2D{{c.x - r, c.y - r}, {c.x + r, c.y + r}};
}

void HelixEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                       bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color;
  const double r = std::abs(helix.radius), turns = std::abs(helix.turns);
  const Point2 o = centre();
  if (turns < 1e-9 || r < 1e-9) {
    const kit::Vec2f a = to_screen(o - Point2{r, r}), b = to_screen(o + Point2{r, r});
    painter.rect({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}},
                 core::paint::Rgba8{0, 0, 0, 0}, core::paint::Stroke{1.0f, c});
    return;
  }
  // The stored flag set (right-handed) runs the plan turns clockwise.
  const double sign = helix.handedness == tarsk::HelixHandedness::Right ? -1.0 : 1.0;
  const std::size_t n = segment_count();
  std::vector<kit::Vec2f> pts;
  pts.reserve(n + 1);
  for (std::size_t i = 0; i <= n; ++i) {
    const double a = sign * static_cast<double>(i) / static_cast<double>(n) * turns * kTwoPi;
    pts.push_back(to_screen(o + Point2{r * std::cos(a), r * std::sin(a)}));
  }
  const float width = c.a == 0 ? 0.0f : (highlighted ? 2.0f : 1.2f);
  painter.path(pts, false, core::paint::Rgba8{0, 0, 0, 0}, core::paint::Stroke{width, c});
}

bool HelixEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> HelixEntity::snap_points() const {
  const Point2 c = centre();
  return {{SnapPointKind::Center, c.x, c.y}, {SnapPointKind::Endpoint, helix.start_point.x, helix.start_point.y}};
}

void HelixEntity::translate(double dx, double dy) {
  map_points([&](Point2 p) { return p + Point2{dx, dy}; });
}
void HelixEntity::rotate(Point2 base, double angle) {
  map_points([&](Point2 p) { return rotate_point(p, base, angle); });
}
void HelixEntity::scale(Point2 base, double factor) {
  map_points([&](Point2 p) { return scale_point(p, base, factor); });
  helix.radius *= factor;
  helix.turn_height *= factor;
}
void HelixEntity::mirror(Point2 a, Point2 b) {
  if ((b - a).length_squared() < 1e-12) return;
  map_points([&](Point2 p) { return mirror_point(p, a, b); });
}

bool HelixEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool HelixEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
