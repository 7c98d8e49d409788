#include <orvo/ui/viewport/input/shape_builders.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {

using kit::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;
// A quarter turn to the left: the rectangle's outline runs counter-clockwise, so its rounded
// corners turn the same way (a clockwise bulge would cut notches into the corners).
constexpr double kQuarterBulge = 0.41421356237309503;

double len(Vec2 v) { return std::hypot(v.x, v.y); }

struct Box {
  double x0, y0, x1, y1;
};
Box box_of(Vec2 a, Vec2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}; }

}  // namespace

std::array<double, 2> iso_plane_axes(std::uint8_t plane) {
  switch (plane) {
    case 1: return {30.0, 150.0};
    case 2: return {30.0, 90.0};
    default: return {90.0, 150.0};
  }
}

Vec2 iso_ortho_point(Vec2 p, Vec2 q, std::uint8_t plane) {
  const auto axes = iso_plane_axes(plane);
  const Vec2 u1{std::cos(axes[0] * kDeg), std::sin(axes[0] * kDeg)};
  const Vec2 u2{std::cos(axes[1] * kDeg), std::sin(axes[1] * kDeg)};
  const Vec2 d = q - p;
  const double a = d.x * u1.x + d.y * u1.y, b = d.x * u2.x + d.y * u2.y;
  return std::abs(a) >= std::abs(b) ? p + u1 * a : p + u2 * b;
}

double bulge_from_tangent(Vec2 v, Vec2 p, double tangent) {
  if (len(p - v) < 1e-10) return 0.0;
  double x = std::atan2(p.y - v.y, p.x - v.x) - tangent;
  while (x > kPi) x -= 2.0 * kPi;
  while (x < -kPi) x += 2.0 * kPi;
  return std::clamp(std::tan(x / 2.0), -10.0, 10.0);
}

std::optional<CircleFit> circle_through_three_points(Vec2 p0, Vec2 p1, Vec2 p2) {
  const double d = 2.0 * (p0.x * (p1.y - p2.y) + p1.x * (p2.y - p0.y) + p2.x * (p0.y - p1.y));
  if (std::abs(d) < 1e-10) return std::nullopt;
  const double s0 = p0.x * p0.x + p0.y * p0.y, s1 = p1.x * p1.x + p1.y * p1.y, s2 = p2.x * p2.x + p2.y * p2.y;
  const Vec2 c{(s0 * (p1.y - p2.y) + s1 * (p2.y - p0.y) + s2 * (p0.y - p1.y)) / d,
               (s0 * (p2.x - p1.x) + s1 * (p0.x - p2.x) + s2 * (p1.x - p0.x)) / d};
  return CircleFit{c, len(p0 - c)};
}

std::optional<ArcFit> arc_through_three_points(Vec2 p0, Vec2 p1, Vec2 p2) {
  const auto c = circle_through_three_points(p0, p1, p2);
  if (!c) return std::nullopt;
  const double cross = (p1.x - p0.x) * (p2.y - p0.y) - (p1.y - p0.y) * (p2.x - p0.x);
  const double a0 = std::atan2(p0.y - c->centre.y, p0.x - c->centre.x);
  const double a2 = std::atan2(p2.y - c->centre.y, p2.x - c->centre.x);
  // Counter-clockwise through the middle point: from p0 when the turn is left, else from p2.
  return cross > 0.0 ? ArcFit{c->centre, c->radius, a0, a2} : ArcFit{c->centre, c->radius, a2, a0};
}

std::optional<ArcFit> arc_tangent_continuation(Vec2 s, Vec2 d, Vec2 e) {
  const double dl = len(d);
  if (dl < 1e-10) return std::nullopt;
  const Vec2 n{-d.y / dl, d.x / dl};
  const Vec2 w = s - e;
  const double k = (w.y * d.x - w.x * d.y) / dl;
  if (std::abs(2.0 * k) < 1e-10) return std::nullopt;
  const double sc = -(w.x * w.x + w.y * w.y) / (2.0 * k);
  const Vec2 centre = s + n * sc;
  const double r = len(centre - s);
  if (r < 1e-10) return std::nullopt;
  const double a1 = std::atan2(s.y - centre.y, s.x - centre.x), a2 = std::atan2(e.y - centre.y, e.x - centre.x);
  const double g = (d.y * (s.x - centre.x) - d.x * (s.y - centre.y)) / dl;
  return g >= 0.0 ? ArcFit{centre, r, a1, a2} : ArcFit{centre, r, a2, a1};
}

std::vector<PolylineVertex> filleted_rectangle_vertices(Vec2 a, Vec2 b, double r0, double w) {
  const Box bx = box_of(a, b);
  const double r = std::min(r0, std::max(0.0, std::min(bx.x1 - bx.x0, bx.y1 - bx.y0) / 2.0));
  return {{bx.x0 + r, bx.y0, 0, w, w},           {bx.x1 - r, bx.y0, kQuarterBulge, w, w},
          {bx.x1, bx.y0 + r, 0, w, w},           {bx.x1, bx.y1 - r, kQuarterBulge, w, w},
          {bx.x1 - r, bx.y1, 0, w, w},           {bx.x0 + r, bx.y1, kQuarterBulge, w, w},
          {bx.x0, bx.y1 - r, 0, w, w},           {bx.x0, bx.y0 + r, kQuarterBulge, w, w}};
}

std::vector<PolylineVertex> chamfered_rectangle_vertices(Vec2 a, Vec2 b, double c1, double c2, double w) {
  const Box bx = box_of(a, b);
  const double half = std::max(0.0, std::min(bx.x1 - bx.x0, bx.y1 - bx.y0) / 2.0);
  const double e = std::min(c1, half);
  const double f = c2 > 0.0 ? std::min(c2, half) : e;
  return {{bx.x0 + e, bx.y0, 0, w, w}, {bx.x1 - e, bx.y0, 0, w, w}, {bx.x1, bx.y0 + f, 0, w, w},
          {bx.x1, bx.y1 - f, 0, w, w}, {bx.x1 - e, bx.y1, 0, w, w}, {bx.x0 + e, bx.y1, 0, w, w},
          {bx.x0, bx.y1 - f, 0, w, w}, {bx.x0, bx.y0 + f, 0, w, w}};
}

std::vector<PolylineVertex> wide_rectangle_vertices(Vec2 a, Vec2 b, double w) {
  const Box bx = box_of(a, b);
  return {{bx.x0, bx.y0, 0, w, w}, {bx.x1, bx.y0, 0, w, w}, {bx.x1, bx.y1, 0, w, w}, {bx.x0, bx.y1, 0, w, w}};
}

std::optional<std::vector<Vec2>> polygon_vertices(std::uint8_t kind, Vec2 first, Vec2 second, std::uint64_t sides) {
  if (sides < 3 || sides > 1024 || len(second - first) < 1e-10) return std::nullopt;
  const auto n = static_cast<double>(sides);
  std::vector<Vec2> out;
  if (kind == 2) {
    // Each next side is the previous one turned by the exterior angle (counter-clockwise).
    Vec2 p = first, d = second - first;
    const double turn = 2.0 * kPi / n, c = std::cos(turn), s = std::sin(turn);
    for (std::uint64_t k = 0; k < sides; ++k) {
      out.push_back(p);
      p = p + d;
      d = {d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return out;
  }
  double r = len(second - first);
  double a0 = std::atan2(second.y - first.y, second.x - first.x);
  if (kind == 1) {
    r = r / std::cos(kPi / n);
    a0 -= kPi / n;
  }
  for (std::uint64_t k = 0; k < sides; ++k) {
    const double a = a0 + 2.0 * kPi * static_cast<double>(k) / n;
    out.push_back({first.x + r * std::cos(a), first.y + r * std::sin(a)});
  }
  return out;
}

std::vector<kit::Vec2> mline_miter_directions(std::span<const kit::Vec2> points) {
  if (points.size() < 2) return {kit::Vec2{0, 1}};
  const auto left_normal = [](kit::Vec2 a, kit::Vec2 b) {
    const kit::Vec2 d = b - a;
    const double l = std::hypot(d.x, d.y);
    return l > 0.0 ? kit::Vec2{-d.y / l, d.x / l} : kit::Vec2{0, 1};
  };
  std::vector<kit::Vec2> out;
  out.reserve(points.size());
  out.push_back(left_normal(points[0], points[1]));
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    const kit::Vec2 m = left_normal(points[i - 1], points[i]) + left_normal(points[i], points[i + 1]);
    const double l = std::hypot(m.x, m.y);
    out.push_back(l > 1e-12 ? m * (1.0 / l) : left_normal(points[i], points[i + 1]));
  }
  out.push_back(left_normal(points[points.size() - 2], points.back()));
  return out;
}

}  // namespace orvo::ui::viewport::input
