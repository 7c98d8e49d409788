#include <tarsk/writer/curve_sampling.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarsk::writer::detail {

std::vector<Point3D> ellipse_points(const Point3D& center, const Point3D& major_axis, double ratio, double start,
                                    double end) {
  constexpr double kTurn = 2.0 * std::numbers::pi;
  const double sweep = end > start + 1e-9 ? end - start : end + kTurn - start;
  const double length = std::sqrt(major_axis.x * major_axis.x + major_axis.y * major_axis.y +
                                  major_axis.z * major_axis.z);
  const double a = std::atan2(major_axis.y, major_axis.x);
  const double ca = std::cos(a);
  const double sa = std::sin(a);
  std::vector<Point3D> points;
  points.reserve(129);
  for (int i = 0; i <= 128; ++i) {
    const double t = start + (static_cast<double>(i) / 128.0) * sweep;
    const double u = length * std::cos(t);
    const double v = ratio * length * std::sin(t);
    points.push_back({center.x + u * ca - v * sa, center.y + u * sa + v * ca, center.z});
  }
  return points;
}

std::vector<Point3D> arc_points(const Point3D& center, double radius, double start, double end, bool clockwise) {
  double sweep = clockwise ? start - end : end - start;
  if (!std::isfinite(sweep)) sweep = 0.0;
  sweep = std::fmod(sweep, 360.0);
  if (sweep <= 1e-9) sweep += 360.0;
  const int steps = std::clamp(static_cast<int>(std::ceil(sweep / 5.0)), 1, 72);
  std::vector<Point3D> points;
  points.reserve(static_cast<std::size_t>(steps) + 1);
  for (int i = 0; i <= steps; ++i) {
    const double step = sweep * static_cast<double>(i) / static_cast<double>(steps);
    const double deg = clockwise ? start - step : start + step;
    const double rad = deg * std::numbers::pi / 180.0;
    points.push_back({center.x + radius * std::cos(rad), center.y + radius * std::sin(rad), center.z});
  }
  return points;
}

std::vector<Point3D> spline_points(int degree, std::span<const double> knots, std::span<const Point3D> control_points,
                                   std::span<const Point3D> fit_points) {
  const std::size_t n = control_points.size();
  if (n < 2) {
    if (fit_points.size() >= 2) return {fit_points.begin(), fit_points.end()};
    return {control_points.begin(), control_points.end()};
  }
  const std::size_t p = std::min<std::size_t>(degree >= 2 ? static_cast<std::size_t>(degree) : 1, n - 1);
  std::vector<double> u;
  if (knots.size() == n + p + 1) {
    u.assign(knots.begin(), knots.end());
  } else {
    u.assign(p + 1, 0.0);
    for (std::size_t i = 1; i + p < n; ++i) u.push_back(static_cast<double>(i) / static_cast<double>(n - p));
    u.insert(u.end(), p + 1, 1.0);
  }
  const double t0 = u[p];
  const double t1 = u[n];
  if (!(std::fabs(t1 - t0) >= 1e-12)) return {control_points.begin(), control_points.end()};
  // Bounded so that a spline of very many control points stays a reasonable polyline.
  const std::size_t m = std::min<std::size_t>(32 * n, 65536);
  std::vector<Point3D> points;
  points.reserve(m);
  std::vector<Point3D> d(p + 1);
  for (std::size_t j = 0; j < m; ++j) {
    double t = t0 + (static_cast<double>(j) / static_cast<double>(m - 1)) * (t1 - t0);
    if (t >= t1) t = t1 - 1e-9;
    std::size_t k = p;
    while (k < n - 1 && t >= u[k + 1]) ++k;
    for (std::size_t l = 0; l <= p; ++l) d[l] = control_points[k - p + l];
    for (std::size_t r = 1; r <= p; ++r) {
      for (std::size_t l = p; l >= r; --l) {
        const double a = u[k - p + l];
        const double b = u[k + l - r + 1];
        const double alpha = std::fabs(b - a) < 1e-12 ? 0.0 : (t - a) / (b - a);
        d[l] = {(1.0 - alpha) * d[l - 1].x + alpha * d[l].x, (1.0 - alpha) * d[l - 1].y + alpha * d[l].y,
                (1.0 - alpha) * d[l - 1].z + alpha * d[l].z};
      }
    }
    points.push_back(d[p]);
  }
  return points;
}

namespace {

double cross(const Point3D& o, const Point3D& a, const Point3D& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool inside_triangle(const Point3D& p, const Point3D& a, const Point3D& b, const Point3D& c) {
  return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

}  // namespace

std::vector<std::size_t> triangulate_ring(std::span<const Point3D> ring) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    // A point equal to the one before (or, closing the ring, to the first) adds nothing.
    if (!open.empty() && ring[i].x == ring[open.back()].x && ring[i].y == ring[open.back()].y) continue;
    if (i + 1 == ring.size() && i > 0 && ring[i].x == ring[0].x && ring[i].y == ring[0].y) break;
    open.push_back(i);
  }
  if (open.size() < 3) return {};
  double area = 0.0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const Point3D& a = ring[open[i]];
    const Point3D& b = ring[open[(i + 1) % open.size()]];
    area += a.x * b.y - b.x * a.y;
  }
  if (!std::isfinite(area) || area == 0.0) return {};
  if (area < 0.0) std::reverse(open.begin(), open.end());   // counter-clockwise from here on
  std::vector<std::size_t> triangles;
  std::size_t guard = 0;
  std::size_t i = 0;
  while (open.size() > 3) {
    if (guard++ > open.size()) return {};   // no ear left: not a simple ring
    const std::size_t n = open.size();
    const Point3D& a = ring[open[(i + n - 1) % n]];
    const Point3D& b = ring[open[i % n]];
    const Point3D& c = ring[open[(i + 1) % n]];
    bool ear = cross(a, b, c) > 0.0;
    for (std::size_t k = 0; ear && k < n; ++k) {
      const std::size_t v = open[k];
      if (v == open[(i + n - 1) % n] || v == open[i % n] || v == open[(i + 1) % n]) continue;
      if (inside_triangle(ring[v], a, b, c)) ear = false;
    }
    if (!ear) {
      i = (i + 1) % n;
      continue;
    }
    triangles.insert(triangles.end(), {open[(i + n - 1) % n], open[i % n], open[(i + 1) % n]});
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(i % n));
    guard = 0;
    if (i >= open.size()) i = 0;
  }
  triangles.insert(triangles.end(), {open[0], open[1], open[2]});
  return triangles;
}

}  // namespace tarsk::writer::detail
