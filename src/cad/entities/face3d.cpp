#include <orvo/cad/entities/face3d.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::entities {

namespace {

constexpr double kTriangleTolerance = 1e-10;  // world units per axis
constexpr double kDegenerateEdge = 1e-10;     // squared length

// Euclidean distance from p to segment a-b in the plane.
double distance_to_edge(Point2 p, Point2 a, Point2 b) {
  const Point2 e = b - a;
  const double len2 = e.dot(e);
  if (len2 < kDegenerateEdge) return p.distance(a);
  const double t = std::clamp((p - a).dot(e) / len2, 0.0, 1.0);
  return (a + e * t).distance(p);
}

void set_xy(kit::Vec3& c, Point2 p) {
  c.x = p.x;
  c.y = p.y;
}

}  // namespace

Face3D::Face3D(EntityId id, kit::Vec3 c1, kit::Vec3 c2, kit::Vec3 c3, kit::Vec3 c4, std::uint8_t flags)
    : corner1(c1), corner2(c2), corner3(c3), corner4(c4), edge_flags(flags) {
  id_ = id;
}

bool Face3D::is_triangle() const {
  return std::abs(corner3.x - corner4.x) < kTriangleTolerance && std::abs(corner3.y - corner4.y) < kTriangleTolerance &&
         std::abs(corner3.z - corner4.z) < kTriangleTolerance;
}

Bounds2D Face3D::bounds() const {
  constexpr double big = std::numeric_limits<double>::max();
  Bounds2D box{{big, big}, {-big, -big}};
  for (const Point2 c : corners_xy()) box.add(c);
  return box;
}

void Face3D::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  const kit::Vec2f s1 = to_screen(corner1.xy()), s2 = to_screen(corner2.xy()), s3 = to_screen(corner3.xy());
  const auto edge = [&](kit::Vec2f a, kit::Vec2f b, std::uint8_t bit) {
    if ((edge_flags & bit) == 0) painter.line(a, b, stroke);
  };
  edge(s1, s2, kFaceEdge12);
  edge(s2, s3, kFaceEdge23);
  if (is_triangle()) {
    edge(s3, s1, kFaceEdgeClose);
    return;
  }
  const kit::Vec2f s4 = to_screen(corner4.xy());
  edge(s3, s4, kFaceEdge34);
  edge(s4, s1, kFaceEdgeClose);
}

bool Face3D::hit_test(Point2 p, double tolerance) const {
  const auto [c1, c2, c3, c4] = corners_xy();
  if (is_triangle()) {
    return distance_to_edge(p, c2, c3) <= tolerance || distance_to_edge(p, c1, c2) <= tolerance ||
           distance_to_edge(p, c3, c1) <= tolerance;
  }
  return distance_to_edge(p, c1, c2) <= tolerance || distance_to_edge(p, c2, c3) <= tolerance ||
         distance_to_edge(p, c3, c4) <= tolerance || distance_to_edge(p, c4, c1) <= tolerance;
}

std::vector<SnapPoint> Face3D::snap_points() const {
  std::vector<SnapPoint> out;
  out.reserve(4);
  for (const Point2 c : corners_xy()) out.push_back({SnapPointKind::Endpoint, c.x, c.y});
  return out;
}

bool Face3D::move_grip(std::size_t index, Point2 to) {
  if (index >= 4) return false;
  set_xy(*corners()[index], to);
  return true;
}

void Face3D::translate(double dx, double dy) {
  for (kit::Vec3* c : corners()) set_xy(*c, c->xy() + Point2{dx, dy});
}

void Face3D::rotate(Point2 base, double angle) {
  for (kit::Vec3* c : corners()) set_xy(*c, rotate_point(c->xy(), base, angle));
}

void Face3D::scale(Point2 base, double factor) {
  for (kit::Vec3* c : corners()) set_xy(*c, scale_point(c->xy(), base, factor));
}

void Face3D::mirror(Point2 p1, Point2 p2) {
  for (kit::Vec3* c : corners()) set_xy(*c, mirror_point(c->xy(), p1, p2));
}

bool Face3D::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }

bool Face3D::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
