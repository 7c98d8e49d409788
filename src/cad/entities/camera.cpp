#include <orvo/cad/entities/camera.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

namespace {

Point2 xy(const kit::Vec3& v) { return {v.x, v.y}; }
void set_xy(kit::Vec3& v, Point2 p) {
  v.x = p.x;
  v.y = p.y;
}

core::paint::Rgba8 faded(core::paint::Rgba8 c, double f, std::uint8_t alpha) {
  const auto ch = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v * f)); };
  return {ch(c.r), ch(c.g), ch(c.b), alpha};
}

}  // namespace

Bounds2D Camera::bounds() const {
  Bounds2D b = Bounds2D::empty();
  b.add(xy(position));
  b.add(xy(target));
  return b;
}

void Camera::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8,
                  bool highlighted) const {
  using V = kit::Vec2f;
  const V p = to_screen(xy(position)), t = to_screen(xy(target));
  const float len = std::max(std::hypot(t.x - p.x, t.y - p.y), 1e-6f);
  const V d{(t.x - p.x) / len, (t.y - p.y) / len}, n{d.y, -d.x};
  const auto at = [&](float a, float b) { return V{p.x + a * d.x + b * n.x, p.y + a * d.y + b * n.y}; };
  const core::paint::Rgba8 glyph = highlighted ? core::paint::Rgba8{76, 154, 255, 255} : core::paint::Rgba8{154, 196, 232, 255};
  const core::paint::Stroke body{1.4f, glyph};
  const std::array<V, 4> box{at(-7.0f, 4.9f), at(2.1f, 4.9f), at(2.1f, -4.9f), at(-7.0f, -4.9f)};
  painter.polyline(box, true, body);
  const std::array<V, 4> lens{at(2.1f, 3.15f), at(8.4f, 5.6f), at(8.4f, -5.6f), at(2.1f, -3.15f)};
  painter.polyline(lens, true, body);
  // The painter premultiplies; these are the unmultiplied colours at 55 % and 80 %.
  painter.line(at(8.4f, 0.0f), t, core::paint::Stroke{1.0f, faded(glyph, 1.0, 140)});
  painter.circle(t, 3.5f, core::paint::Rgba8{0, 0, 0, 0}, core::paint::Stroke{1.2f, faded(glyph, 1.0, 204)});
  if (!name.empty()) {
    painter.text({p.x, p.y - 14.0f}, core::paint::Anchor::BottomCenter, name, core::paint::FontSpec{{}, 10.0f}, glyph);
  }
}

bool Camera::hit_test(Point2 p, double tolerance) const {
  const double t = std::max(tolerance, 1.0);
  return p.distance(xy(position)) <= t || p.distance(xy(target)) <= t;
}

std::vector<SnapPoint> Camera::snap_points() const {
  return {{SnapPointKind::Center, position.x, position.y}, {SnapPointKind::Node, target.x, target.y}};
}

bool Camera::move_grip(std::size_t index, Point2 to) {
  if (index > 1) return false;
  set_xy(index == 0 ? position : target, to);
  return true;
}

void Camera::translate(double dx, double dy) {
  set_xy(position, xy(position) + Point2{dx, dy});
  set_xy(target, xy(target) + Point2{dx, dy});
}

void Camera::rotate(Point2 base, double angle) {
  set_xy(position, rotate_point(xy(position), base, angle));
  set_xy(target, rotate_point(xy(target), base, angle));
}

void Camera::scale(Point2 base, double factor) {
  set_xy(position, scale_point(xy(position), base, factor));
  set_xy(target, scale_point(xy(target), base, factor));
  position.z *= factor;
  target.z *= factor;
}

void Camera::mirror(Point2 a, Point2 b) {
  if ((b - a).length_squared() < 1e-12) return;
  set_xy(position, mirror_point(xy(position), a, b));
  set_xy(target, mirror_point(xy(target), a, b));
}

bool Camera::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Camera::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
