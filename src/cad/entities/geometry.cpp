#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

Point2 rotate_point(Point2 p, Point2 base, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double dx = p.x - base.x, dy = p.y - base.y;
  return {base.x + c * dx - s * dy, base.y + s * dx + c * dy};
}

Point2 scale_point(Point2 p, Point2 base, double factor) { return base + (p - base) * factor; }

Point2 mirror_point(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.dot(d);
  if (len2 < kMirrorLineTolerance) return p;
  const double t = (p - a).dot(d) / len2;
  return (a + d * t) * 2.0 - p;
}

double normalize_angle(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  return r;
}

Point2 nearest_on_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.dot(d);
  if (len2 == 0.0) return a;
  const double s = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  return a + d * s;
}

bool segment_hit_square(Point2 p, Point2 a, Point2 b, double t) { return within_square(nearest_on_segment(p, a, b), p, t); }

namespace {

double orientation(Point2 a, Point2 b, Point2 c) { return (b - a).cross(c - a); }

bool on_segment(Point2 a, Point2 b, Point2 p) {
  return std::abs(orientation(a, b, p)) <= 1e-10 && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) &&
         p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y);
}

bool segments_meet(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double o1 = orientation(a, b, c), o2 = orientation(a, b, d);
  const double o3 = orientation(c, d, a), o4 = orientation(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return on_segment(a, b, c) || on_segment(a, b, d) || on_segment(c, d, a) || on_segment(c, d, b);
}

bool inside_rect(Point2 p, double min_x, double min_y, double max_x, double max_y) {
  return p.x >= min_x && p.x <= max_x && p.y >= min_y && p.y <= max_y;
}

}  // namespace

bool segment_intersects_rect(double x1, double y1, double x2, double y2, double min_x, double min_y, double max_x,
                             double max_y) {
  const Point2 a{x1, y1}, b{x2, y2};
  if (inside_rect(a, min_x, min_y, max_x, max_y) || inside_rect(b, min_x, min_y, max_x, max_y)) return true;
  const Point2 c[4] = {{min_x, min_y}, {max_x, min_y}, {max_x, max_y}, {min_x, max_y}};
  for (int i = 0; i < 4; ++i) {
    if (segments_meet(a, b, c[i], c[(i + 1) % 4])) return true;
  }
  return false;
}

std::vector<Point2> bulge_segment_points(double x1, double y1, double x2, double y2, double bulge, std::size_t count) {
  const Point2 a{x1, y1}, b{x2, y2};
  if (std::abs(bulge) < 1e-10) return {a, b};
  const Point2 chord = b - a;
  const double len = chord.length();
  if (len < 1e-10) return {a};
  const double half_angle = 2.0 * std::atan(bulge);  // half the included angle, signed
  const double s = std::sin(half_angle);
  if (std::abs(s) < 1e-10) return {a, b};
  const double radius = len / (2.0 * std::abs(s));
  const Point2 mid = (a + b) * 0.5;
  const Point2 left{-chord.y / len, chord.x / len};
  const double offset = std::cos(half_angle) * radius;
  const Point2 center = bulge > 0 ? mid + left * offset : mid - left * offset;
  const double a0 = std::atan2(a.y - center.y, a.x - center.x);
  const double sweep = 2.0 * half_angle;  // signed included angle
  if (count == 0) count = 1;
  std::vector<Point2> out;
  out.reserve(count + 1);
  for (std::size_t k = 0; k <= count; ++k) {
    const double ang = a0 + sweep * static_cast<double>(k) / static_cast<double>(count);
    out.push_back({center.x + radius * std::cos(ang), center.y + radius * std::sin(ang)});
  }
  return out;
}

Bounds2D bounds_of_or_zero(const std::vector<Point2>& pts) {
  if (pts.empty()) return Bounds2D{{0, 0}, {0, 0}};
  Bounds2D b = Bounds2D::empty();
  for (const Point2& p : pts) b.add(p);
  return b;
}

}  // namespace orvo::cad::entities
