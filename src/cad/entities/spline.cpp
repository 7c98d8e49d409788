#include <orvo/cad/entities/spline.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kShortRange = 1e-10;      // knot ranges shorter than this sample as the control polygon
constexpr double kDegenerateAlpha = 1e-10; // de Boor denominators at or below this blend half and half
constexpr double kTinyWeight = 1e-12;
constexpr double kCloseGap = 0.001;        // world units: a closed curve ending farther away is closed again
constexpr std::size_t kMaxDisplaySegments = 3000;
constexpr std::size_t kMaxCachedSegments = 256;

struct Homogeneous {
  double x = 0.0, y = 0.0, w = 1.0;
};

// Knot lookup that reads the first or last knot beyond either end (0 for no knots).
double knot_at(std::span<const double> knots, std::ptrdiff_t i) {
  if (knots.empty()) return 0.0;
  if (i < 0) return knots.front();
  if (static_cast<std::size_t>(i) >= knots.size()) return knots.back();
  return knots[static_cast<std::size_t>(i)];
}

// The span whose de Boor points evaluate the curve at t.
std::size_t find_span(std::span<const double> knots, std::size_t n, std::size_t p, double t) {
  if (n < knots.size() && t >= knots[n]) {
    for (std::size_t g = n; g-- > p;) {
      if (knots[g + 1] > knots[g]) return g;
    }
    return p;
  }
  for (std::size_t g = p; g < n; ++g) {
    if (g + 1 < knots.size() && t <= knots[g + 1]) return g;
  }
  return p;
}

Point2 de_boor(std::span<const Point2> cps, std::span<const double> weights, std::span<const double> knots,
               std::size_t p, std::size_t g, double t) {
  const std::size_t n = cps.size();
  const bool rational = weights.size() == n;
  std::vector<Homogeneous> d(p + 1);
  for (std::size_t j = 0; j <= p; ++j) {
    const std::size_t i = std::min(g - p + j, n - 1);
    const double w = rational ? weights[i] : 1.0;
    d[j] = {cps[i].x * w, cps[i].y * w, w};
  }
  for (std::size_t r = 1; r <= p; ++r) {
    for (std::size_t j = p; j >= r; --j) {
      const auto i = static_cast<std::ptrdiff_t>(g - p + j);
      const double k0 = knot_at(knots, i);
      const double denom = knot_at(knots, i + static_cast<std::ptrdiff_t>(p + 1 - r)) - k0;
      const double alpha = std::abs(denom) <= kDegenerateAlpha ? 0.5 : (t - k0) / denom;
      d[j] = {alpha * d[j].x + (1.0 - alpha) * d[j - 1].x, alpha * d[j].y + (1.0 - alpha) * d[j - 1].y,
              alpha * d[j].w + (1.0 - alpha) * d[j - 1].w};
    }
  }
  const double w = std::abs(d[p].w) <= kTinyWeight ? 1.0 : d[p].w;
  return {d[p].x / w, d[p].y / w};
}

double distance_to_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 e = b - a;
  const double len2 = e.dot(e);
  if (len2 < 1e-12) return p.distance(a);
  const double t = std::clamp((p - a).dot(e) / len2, 0.0, 1.0);
  return (a + e * t).distance(p);
}

}  // namespace

std::vector<Point2> sample_nurbs_curve(std::span<const Point2> cps, std::span<const double> weights,
                                       std::span<const double> knots, std::uint8_t degree, bool closed,
                                       std::size_t segments) {
  const std::size_t n = cps.size(), p = degree;
  if (n == 0 || p == 0) return {};
  double a = 0.0, b = 1.0;
  if (n + p < knots.size()) {
    a = knots[p];
    b = knots[n];
  } else if (knots.size() >= 2) {
    a = knots.front();
    b = knots.back();
  }
  if (std::abs(b - a) < kShortRange) return {cps.begin(), cps.end()};
  if (segments == 0) segments = 1;
  std::vector<Point2> out;
  out.reserve(segments + 2);
  for (std::size_t k = 0; k <= segments; ++k) {
    const double t = std::min(a + (static_cast<double>(k) / static_cast<double>(segments)) * (b - a), b);
    out.push_back(de_boor(cps, weights, knots, p, find_span(knots, n, p, t), t));
  }
  if (closed && out.size() > 1 && out.front().distance(out.back()) > kCloseGap) out.push_back(out.front());
  return out;
}

std::size_t Spline::default_segment_count(std::size_t control_count) {
  return std::min(std::max<std::size_t>(8 * control_count, 16), kMaxCachedSegments);
}

const std::vector<Point2>& Spline::samples() const {
  return samples_.get_or_fill([this] {
    return sample_nurbs_curve(control_points, weights, knots, degree, closed, default_segment_count(control_points.size()));
  });
}

std::vector<Point2> Spline::display_points(double chord_error) const {
  const std::size_t n = control_points.size();
  if (n >= 2 && chord_error > 0.0) {
    const Bounds2D box = bounds_of_or_zero(control_points);
    const double diagonal = box.max.distance(box.min);
    if (std::isfinite(diagonal) && diagonal >= 1e-9) {
      // Segments a circle-like turn of the curve needs for this chord error, a quarter turn per
      // four control points.
      const double c = 1.0 - std::min(chord_error, diagonal) / diagonal;
      const double needed = std::ceil(std::max(static_cast<double>(n) / 4.0, 1.0) * kPi / std::acos(std::max(c, -1.0)));
      const std::size_t cached = std::min<std::size_t>(8 * n, kMaxCachedSegments);
      const std::size_t count = needed < static_cast<double>(cached)
                                    ? cached
                                    : static_cast<std::size_t>(std::min(needed, static_cast<double>(kMaxDisplaySegments)));
      if (count > cached) return sample_nurbs_curve(control_points, weights, knots, degree, closed, count);
    }
  }
  return samples();
}

Bounds2D Spline::bounds() const {
  if (!control_points.empty()) return bounds_of_or_zero(control_points);
  return bounds_of_or_zero(fit_points);
}

void Spline::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  const std::vector<Point2>& pts = samples();
  if (pts.size() < 2) return;
  std::vector<kit::Vec2f> screen;
  screen.reserve(pts.size());
  for (const Point2 p : pts) screen.push_back(to_screen(p));
  painter.polyline(screen, /*closed=*/false, core::paint::entity_stroke(color, highlighted));
}

bool Spline::hit_test(Point2 p, double tolerance) const {
  const std::vector<Point2> pts = display_points(std::max(tolerance / 2.0, 1e-6));
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    if (distance_to_segment(p, pts[k], pts[k + 1]) <= tolerance) return true;
  }
  return false;
}

std::vector<SnapPoint> Spline::snap_points() const {
  std::vector<SnapPoint> out;
  out.reserve(control_points.size() + 3);
  for (const Point2 c : control_points) out.push_back({SnapPointKind::Node, c.x, c.y});
  const std::vector<Point2>& pts = samples();
  if (!pts.empty()) {
    out.push_back({SnapPointKind::Endpoint, pts.front().x, pts.front().y});
    out.push_back({SnapPointKind::Endpoint, pts.back().x, pts.back().y});
    if (pts.size() >= 2) {
      const Point2 mid = pts[pts.size() / 2];
      out.push_back({SnapPointKind::Midpoint, mid.x, mid.y});
    }
  }
  return out;
}

std::vector<SnapPoint> Spline::grip_points() const {
  const bool use_fit = !control_vertex_mode && fit_points.size() >= 2;
  std::vector<SnapPoint> out;
  for (const Point2 c : use_fit ? fit_points : control_points) out.push_back({SnapPointKind::Node, c.x, c.y});
  return out;
}

bool Spline::move_grip(std::size_t index, Point2 to) {
  if (!control_vertex_mode && fit_points.size() >= 2) {
    if (index >= fit_points.size()) return false;
    fit_points[index] = to;
    fit_control_points();
    return true;
  }
  if (index >= control_points.size()) return false;
  samples_.clear();
  control_points[index] = to;
  fit_points.clear();  // the curve no longer passes through them
  return true;
}

void Spline::translate(double dx, double dy) {
  samples_.clear();
  for (Point2& c : control_points) c += Point2{dx, dy};
  for (Point2& f : fit_points) f += Point2{dx, dy};
}

void Spline::rotate(Point2 base, double angle) {
  samples_.clear();
  for (Point2& c : control_points) c = rotate_point(c, base, angle);
  for (Point2& f : fit_points) f = rotate_point(f, base, angle);
}

void Spline::scale(Point2 base, double factor) {
  samples_.clear();
  for (Point2& c : control_points) c = scale_point(c, base, factor);
  for (Point2& f : fit_points) f = scale_point(f, base, factor);
}

void Spline::mirror(Point2 p1, Point2 p2) {
  samples_.clear();
  for (Point2& c : control_points) c = mirror_point(c, p1, p2);
  for (Point2& f : fit_points) f = mirror_point(f, p1, p2);
}

bool Spline::crosses_window(Point2 min, Point2 max) const {
  if (!box_overlaps_window(bounds(), min, max)) return false;
  const std::vector<Point2>& pts = samples();
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    if (segment_intersects_rect(pts[k], pts[k + 1], min, max)) return true;
  }
  return false;
}

bool Spline::inside_window(Point2 min, Point2 max) const {
  const std::vector<Point2>& pts = samples();
  if (pts.empty()) return false;
  return std::all_of(pts.begin(), pts.end(),
                     [&](Point2 q) { return q.x >= min.x && q.x <= max.x && q.y >= min.y && q.y <= max.y; });
}

}  // namespace orvo::cad::entities
