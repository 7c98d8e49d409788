#include <orvo/ui/viewport/snap/grid_snap.hpp>

#include <cmath>

namespace orvo::ui::viewport::snap {

namespace {

double nearest_multiple(double v, double s) { return s * std::round(v / s); }

double reduce_360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

double folded_difference(double a, double b) {
  const double d = std::abs(a - b);
  return d > 180.0 ? 360.0 - d : d;
}

bool is_identity(const GridSnapSettings::Ucs& u) {
  return std::abs(u.origin.x) < 1e-10 && std::abs(u.origin.y) < 1e-10 && std::abs(u.origin.z) < 1e-10 &&
         std::abs(u.x_axis.y) < 1e-10 && std::abs(u.x_axis.z) < 1e-10 && std::abs(u.y_axis.x) < 1e-10 &&
         std::abs(u.y_axis.z) < 1e-10 && std::abs(u.x_axis.x - 1.0) < 1e-10 && std::abs(u.y_axis.y - 1.0) < 1e-10;
}

}  // namespace

kit::Vec2 snap_to_grid(kit::Vec2 p, const GridSnapSettings& s) {
  if (s.polar_snap_step > 0.0) return p;
  const double sx = s.snap_x > 1e-9f ? static_cast<double>(s.snap_x) : static_cast<double>(s.grid_x);
  const double sy = s.snap_y > 1e-9f ? static_cast<double>(s.snap_y) : sx;
  if (s.isometric) {
    if (sx <= 1e-9) return p;
    const kit::Vec2 e1{sx * 0.8660254037844387, sx * 0.49999999999999994};
    const kit::Vec2 e2{sx * -0.8660254037844387, sx * 0.49999999999999994};
    const double det = e1.x * e2.y - e2.x * e1.y;
    const double i = std::round((p.x * e2.y - e2.x * p.y) / det);
    const double j = std::round((e1.x * p.y - p.x * e1.y) / det);
    return {i * e1.x + j * e2.x, i * e1.y + j * e2.y};
  }
  if (s.ucs && !is_identity(*s.ucs)) {
    const GridSnapSettings::Ucs& u = *s.ucs;
    const kit::Vec2 d{p.x - u.origin.x, p.y - u.origin.y};
    double a = d.x * u.x_axis.x + d.y * u.x_axis.y;
    double b = d.x * u.y_axis.x + d.y * u.y_axis.y;
    if (sx > 1e-9) a = nearest_multiple(a, sx);
    if (sy > 1e-9) b = nearest_multiple(b, sy);
    return {u.origin.x + a * u.x_axis.x + b * u.y_axis.x, u.origin.y + a * u.x_axis.y + b * u.y_axis.y};
  }
  return {sx > 1e-9 ? nearest_multiple(p.x, sx) : p.x, sy > 1e-9 ? nearest_multiple(p.y, sy) : p.y};
}

std::optional<double> polar_angle_match(double angle, double increment, std::span<const double> extra_angles,
                                        double base, double tolerance) {
  const double a = reduce_360(angle);
  std::optional<double> candidate;
  double best = 0.0;
  if (increment > 1e-9) {
    const double k = std::round(reduce_360(angle - base) / increment);
    candidate = reduce_360(k * increment + base);
    best = folded_difference(*candidate, a);
  }
  for (double v : extra_angles) {
    const double c = reduce_360(v + base);
    const double d = folded_difference(c, a);
    if (!candidate || d < best) {
      candidate = c;
      best = d;
    }
  }
  if (candidate && tolerance >= best) return candidate;
  return std::nullopt;
}

}  // namespace orvo::ui::viewport::snap
