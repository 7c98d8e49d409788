#include <orvo/cad/entities/leader.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

}  // namespace

Leader::Leader(EntityId id, std::vector<Point2> points) : vertices(std::move(points)) { id_ = id; }

std::optional<std::array<Point2, 3>> Leader::arrowhead() const {
  if (!has_arrowhead || vertices.size() < 2) return std::nullopt;
  const double s = arrow_size > 1e-9 ? arrow_size : std::max(text_height, 1e-9);
  if (s <= 1e-10) return std::nullopt;
  const Point2 g = vertices[0] - vertices[1];
  const double len = g.length();
  if (len < 1e-10) return std::nullopt;
  const Point2 u = g / len, n{-u.y, u.x};
  const Point2 base = vertices[0] - u * s;
  return std::array<Point2, 3>{vertices[0], base + n * (s / 6), base - n * (s / 6)};
}

Bounds2D Leader::bounds() const { return bounds_of_or_zero(vertices); }

void Leader::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  if (vertices.size() < 2) return;
  const core::paint::Stroke stroke{highlighted ? 2.0f : 1.0f, highlighted ? kHighlight : color};
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) painter.line(to_screen(vertices[i]), to_screen(vertices[i + 1]), stroke);
  if (const auto head = arrowhead()) {
    const std::array<kit::Vec2f, 3> s{to_screen((*head)[0]), to_screen((*head)[1]), to_screen((*head)[2])};
    painter.fill_polygon(s, stroke.color);
  }
}

bool Leader::hit_test(Point2 p, double d) const {
  if (vertices.size() >= 2) {
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
      if (segment_hit_square(p, vertices[i], vertices[i + 1], d)) return true;
    }
  } else if (vertices.size() == 1) {
    return within_square(vertices[0], p, d);
  } else {
    return false;
  }
  const auto head = arrowhead();
  if (!head) return false;
  const auto [a, b1, b2] = *head;
  const double c1 = (b1 - a).cross(p - a), c2 = (b2 - b1).cross(p - b1), c3 = (a - b2).cross(p - b2);
  if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) return true;
  return segment_hit_square(p, a, b1, d) || segment_hit_square(p, b1, b2, d) || segment_hit_square(p, b2, a, d);
}

std::vector<SnapPoint> Leader::snap_points() const {
  std::vector<SnapPoint> out;
  for (const Point2& v : vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  return out;
}

bool Leader::move_grip(std::size_t index, Point2 to) {
  if (index >= vertices.size()) return false;
  vertices[index] = to;
  return true;
}

void Leader::translate(double dx, double dy) {
  for (Point2& v : vertices) v += Point2{dx, dy};
}
void Leader::rotate(Point2 base, double angle) {
  for (Point2& v : vertices) v = rotate_point(v, base, angle);
}
void Leader::scale(Point2 base, double factor) {
  for (Point2& v : vertices) v = scale_point(v, base, factor);
  text_height *= std::abs(factor);
  text_width *= std::abs(factor);
}
void Leader::mirror(Point2 p1, Point2 p2) {
  for (Point2& v : vertices) v = mirror_point(v, p1, p2);
}

bool Leader::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Leader::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
