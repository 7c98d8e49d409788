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

}  // namespace tarsk::writer::detail
