#include <orvo/cad/entities/light.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

Point2 xy(const kit::Vec3& v) { return {v.x, v.y}; }
void set_xy(kit::Vec3& v, Point2 p) {
  v.x = p.x;
  v.y = p.y;
}

}  // namespace

LightEntity::LightEntity(EntityId id, LightType type, kit::Vec3 at, kit::Vec3 towards)
    : position(at), target(towards), light_type(static_cast<std::uint8_t>(type)) {
  id_ = id;
  if (type == LightType::Spot) {
    hotspot_angle = 44.0f;
    falloff_angle = 45.0f;
  }
}

Bounds2D LightEntity::bounds() const {
  Bounds2D b = Bounds2D::empty();
  b.add(xy(position));
  if (has_target()) b.add(xy(target));
  return b;
}

void LightEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8,
                       bool highlighted) const {
  using V = kit::Vec2f;
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : core::paint::Rgba8{255, 220, 80, 255};
  const core::paint::Stroke stroke{1.0f, c};
  const core::paint::Rgba8 clear{0, 0, 0, 0};
  const V s = to_screen(xy(position)), t = to_screen(xy(target));
  if (light_type == 0) {
    painter.circle(s, 4.0f, clear, stroke);
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k * kPi / 4.0);
      const V d{std::cos(a), std::sin(a)};
      painter.line({s.x + 5.5f * d.x, s.y + 5.5f * d.y}, {s.x + 9.0f * d.x, s.y + 9.0f * d.y}, stroke);
    }
    return;
  }
  const float len = std::hypot(t.x - s.x, t.y - s.y);
  const V u = len > 0 ? V{(t.x - s.x) / len, (t.y - s.y) / len} : V{0, 0};
  const V n{-u.y, u.x};
  if (light_type == 1) {
    painter.circle(s, 2.5f, c, core::paint::Stroke{0.0f, c});
    painter.line(s, t, stroke);
    if (len >= 1.0f) {
      const V w1{t.x + 6 * u.x + 4.5f * n.x, t.y + 6 * u.y + 4.5f * n.y};
      const V w2{t.x + 6 * u.x - 4.5f * n.x, t.y + 6 * u.y - 4.5f * n.y};
      painter.line(t, w1, stroke);
      painter.line(t, w2, stroke);
      painter.line(w1, w2, stroke);
    }
    return;
  }
  painter.circle(s, 3.0f, clear, stroke);
  painter.line(s, t, stroke);
  if (len >= 1.0f) {
    painter.line(t, {t.x - 7 * u.x + 4 * n.x, t.y - 7 * u.y + 4 * n.y}, stroke);
    painter.line(t, {t.x - 7 * u.x - 4 * n.x, t.y - 7 * u.y - 4 * n.y}, stroke);
  }
}

bool LightEntity::hit_test(Point2 p, double tolerance) const {
  return within_square(xy(position), p, tolerance) || (has_target() && within_square(xy(target), p, tolerance));
}

std::vector<SnapPoint> LightEntity::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Node, position.x, position.y}};
  if (has_target()) out.push_back({SnapPointKind::Node, target.x, target.y});
  return out;
}

bool LightEntity::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    set_xy(position, to);
    return true;
  }
  if (index == 1 && has_target()) {
    set_xy(target, to);
    return true;
  }
  return false;
}

void LightEntity::translate(double dx, double dy) {
  set_xy(position, xy(position) + Point2{dx, dy});
  set_xy(target, xy(target) + Point2{dx, dy});
}
void LightEntity::rotate(Point2 base, double angle) {
  set_xy(position, rotate_point(xy(position), base, angle));
  set_xy(target, rotate_point(xy(target), base, angle));
}
void LightEntity::scale(Point2 base, double factor) {
  set_xy(position, scale_point(xy(position), base, factor));
  set_xy(target, scale_point(xy(target), base, factor));
}
void LightEntity::mirror(Point2 a, Point2 b) {
  set_xy(position, mirror_point(xy(position), a, b));
  set_xy(target, mirror_point(xy(target), a, b));
}

bool LightEntity::crosses_window(Point2 min, Point2 max) const {
  if (!has_target()) return box_inside_window(bounds(), min, max);
  return box_overlaps_window(bounds(), min, max);
}
bool LightEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

Bounds2D Rectangle::bounds() const {
  Bounds2D b = Bounds2D::empty();
  b.add(corner1);
  b.add(corner2);
  return b;
}

void Rectangle::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                     bool highlighted) const {
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  const Bounds2D b = bounds();
  const std::array<Point2, 4> c{b.min, Point2{b.max.x, b.min.y}, b.max, Point2{b.min.x, b.max.y}};
  for (std::size_t i = 0; i < 4; ++i) painter.line(to_screen(c[i]), to_screen(c[(i + 1) % 4]), stroke);
}

bool Rectangle::hit_test(Point2 p, double tolerance) const {
  const Bounds2D b = bounds();
  const std::array<Point2, 4> c{b.min, Point2{b.max.x, b.min.y}, b.max, Point2{b.min.x, b.max.y}};
  for (std::size_t i = 0; i < 4; ++i) {
    if (segment_hit_square(p, c[i], c[(i + 1) % 4], tolerance)) return true;
  }
  return false;
}

std::vector<SnapPoint> Rectangle::snap_points() const {
  const Bounds2D b = bounds();
  const Point2 lo = b.min, hi = b.max;
  const Point2 mid = (corner1 + corner2) * 0.5;
  using K = SnapPointKind;
  return {{K::Endpoint, lo.x, lo.y},           {K::Endpoint, hi.x, lo.y},           {K::Endpoint, hi.x, hi.y},
          {K::Endpoint, lo.x, hi.y},           {K::Midpoint, (lo.x + hi.x) / 2, lo.y}, {K::Midpoint, hi.x, (lo.y + hi.y) / 2},
          {K::Midpoint, (lo.x + hi.x) / 2, hi.y}, {K::Midpoint, lo.x, (lo.y + hi.y) / 2}, {K::GeometricCenter, mid.x, mid.y}};
}

bool Rectangle::move_grip(std::size_t index, Point2 p) {
  switch (index) {
    case 0: corner1 = p; break;
    case 1: corner2.x = p.x; corner1.y = p.y; break;
    case 2: corner2 = p; break;
    case 3: corner1.x = p.x; corner2.y = p.y; break;
    case 4: corner1.y = p.y; break;
    case 5: corner2.x = p.x; break;
    case 6: corner2.y = p.y; break;
    case 7: corner1.x = p.x; break;
    case 8: {
      const Point2 d = p - (corner1 + corner2) * 0.5;
      corner1 += d;
      corner2 += d;
      break;
    }
    default: return false;
  }
  return true;
}

void Rectangle::translate(double dx, double dy) {
  corner1 += Point2{dx, dy};
  corner2 += Point2{dx, dy};
}
void Rectangle::rotate(Point2 base, double angle) {
  corner1 = rotate_point(corner1, base, angle);
  corner2 = rotate_point(corner2, base, angle);
}
void Rectangle::scale(Point2 base, double factor) {
  corner1 = scale_point(corner1, base, factor);
  corner2 = scale_point(corner2, base, factor);
}
void Rectangle::mirror(Point2 a, Point2 b) {
  corner1 = mirror_point(corner1, a, b);
  corner2 = mirror_point(corner2, a, b);
}

bool Rectangle::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Rectangle::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
