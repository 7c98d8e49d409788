#include <orvo/cad/entities/solid.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kTriangleTolerance = 1e-10;
constexpr double kDegenerateEdge = 1e-10;  // squared length
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

double cross_at(Point2 a, Point2 b, Point2 p) {
  const Point2 e = b - a, v = p - a;
  return e.x * v.y - e.y * v.x;
}

double distance_to_edge(Point2 p, Point2 a, Point2 b) {
  const Point2 e = b - a;
  const double len2 = e.dot(e);
  if (len2 < kDegenerateEdge) return p.distance(a);
  const double t = std::clamp((p - a).dot(e) / len2, 0.0, 1.0);
  return (a + e * t).distance(p);
}

Point2 mid(Point2 a, Point2 b) { return (a + b) * 0.5; }

}  // namespace

Bounds2D QuadCorners::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const Point2 c : {corner1, corner2, corner3, corner4}) b.add(c);
  return b;
}

bool QuadCorners::is_triangle() const {
  return std::abs(corner3.x - corner4.x) < kTriangleTolerance && std::abs(corner3.y - corner4.y) < kTriangleTolerance;
}

bool QuadCorners::hit_quad(Point2 p, double t) const {
  const std::array<std::pair<Point2, Point2>, 4> edges{
      {{corner1, corner2}, {corner2, corner4}, {corner4, corner3}, {corner3, corner1}}};
  bool all_pos = true, all_neg = true;
  for (const auto& [a, b] : edges) {
    const double c = cross_at(a, b, p);
    all_pos = all_pos && c > 0.0;
    all_neg = all_neg && c < 0.0;
  }
  if (all_pos || all_neg) return true;
  return std::any_of(edges.begin(), edges.end(), [&](const auto& e) { return distance_to_edge(p, e.first, e.second) <= t; });
}

bool QuadCorners::hit_triangle(Point2 p, double t) const {
  const std::array<std::pair<Point2, Point2>, 3> edges{{{corner1, corner2}, {corner2, corner3}, {corner3, corner1}}};
  bool any_pos = false, any_neg = false;
  for (const auto& [a, b] : edges) {
    const double c = cross_at(a, b, p);
    any_pos = any_pos || c > 0.0;
    any_neg = any_neg || c < 0.0;
  }
  if (!(any_pos && any_neg)) return true;
  return std::any_of(edges.begin(), edges.end(), [&](const auto& e) { return distance_to_edge(p, e.first, e.second) <= t; });
}

std::vector<SnapPoint> QuadCorners::triangle_snaps() const {
  const Point2 m12 = mid(corner1, corner2), m23 = mid(corner2, corner3), m31 = mid(corner3, corner1);
  return {{SnapPointKind::Endpoint, corner1.x, corner1.y}, {SnapPointKind::Endpoint, corner2.x, corner2.y},
          {SnapPointKind::Endpoint, corner3.x, corner3.y}, {SnapPointKind::Midpoint, m12.x, m12.y},
          {SnapPointKind::Midpoint, m23.x, m23.y},         {SnapPointKind::Midpoint, m31.x, m31.y}};
}

std::vector<SnapPoint> QuadCorners::quad_snaps() const {
  const Point2 m12 = mid(corner1, corner2), m24 = mid(corner2, corner4), m43 = mid(corner4, corner3),
               m31 = mid(corner3, corner1);
  return {{SnapPointKind::Endpoint, corner1.x, corner1.y}, {SnapPointKind::Endpoint, corner2.x, corner2.y},
          {SnapPointKind::Endpoint, corner3.x, corner3.y}, {SnapPointKind::Endpoint, corner4.x, corner4.y},
          {SnapPointKind::Midpoint, m12.x, m12.y},         {SnapPointKind::Midpoint, m24.x, m24.y},
          {SnapPointKind::Midpoint, m43.x, m43.y},         {SnapPointKind::Midpoint, m31.x, m31.y}};
}

bool QuadCorners::move_corner(std::size_t index, Point2 to) {
  if (index >= 4) return false;
  *corners()[index] = to;
  return true;
}

void QuadCorners::translate(double dx, double dy) {
  for (Point2* c : corners()) *c += Point2{dx, dy};
}
void QuadCorners::rotate(Point2 base, double angle) {
  for (Point2* c : corners()) *c = rotate_point(*c, base, angle);
}
void QuadCorners::scale(Point2 base, double factor) {
  for (Point2* c : corners()) *c = scale_point(*c, base, factor);
}
void QuadCorners::mirror(Point2 a, Point2 b) {
  for (Point2* c : corners()) *c = mirror_point(*c, a, b);
}

void QuadCorners::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                       core::paint::Rgba8 color, bool highlighted, bool triangle) const {
  const core::paint::Rgba8 fill = highlighted ? kHighlight : color;
  if (triangle) {
    const std::array<kit::Vec2f, 3> pts{to_screen(corner1), to_screen(corner2), to_screen(corner3)};
    painter.fill_polygon(pts, fill);
    return;
  }
  const std::array<kit::Vec2f, 4> pts{to_screen(corner1), to_screen(corner2), to_screen(corner4), to_screen(corner3)};
  painter.fill_polygon(pts, fill);
}

Solid::Solid(EntityId id, Point2 c1, Point2 c2, Point2 c3, Point2 c4) : quad{c1, c2, c3, c4} { id_ = id; }

void Solid::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  quad.draw(painter, to_screen, color, highlighted, is_triangle());
}

bool Solid::hit_test(Point2 p, double tolerance) const {
  return is_triangle() ? quad.hit_triangle(p, tolerance) : quad.hit_quad(p, tolerance);
}

std::vector<SnapPoint> Solid::snap_points() const { return is_triangle() ? quad.triangle_snaps() : quad.quad_snaps(); }

bool Solid::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Solid::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

Trace::Trace(EntityId id, Point2 c1, Point2 c2, Point2 c3, Point2 c4) : quad{c1, c2, c3, c4} { id_ = id; }

void Trace::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  quad.draw(painter, to_screen, color, highlighted, false);
}

bool Trace::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Trace::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
