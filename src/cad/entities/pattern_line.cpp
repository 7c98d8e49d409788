#include <orvo/cad/entities/pattern_line.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

// Whether q lies near the nearest line of the family, on one of its dashes.
bool family_hit(const PatternLine& l, double angle_deg, Point2 q, double t) {
  const double a = angle_deg * kDegToRad;
  const Point2 d{std::cos(a), std::sin(a)};
  const Point2 n{-d.y, d.x};
  // The square aperture reaches farthest across the lines along its diagonal.
  const double reach = t * (std::abs(n.x) + std::abs(n.y));
  const Point2 offset = rotate_point(l.offset, {0, 0}, a - l.angle * kDegToRad);
  const double spacing = offset.dot(n);
  const Point2 w = q - l.base;
  // Families without spacing have no line field.
  if (!(std::abs(spacing) >= 1e-6)) return false;
  double across = w.dot(n);
  const double k = std::round(across / spacing);
  across -= k * spacing;
  const double shift = k * offset.dot(d);  // along-line shift of the nearest line's origin
  if (!(std::abs(across) <= reach)) return false;
  double total = 0.0;
  for (double dash : l.dashes) total += std::abs(dash);
  if (l.dashes.empty() || total < 1e-9) return true;
  const double along = w.dot(d) - shift;
  double pos = std::fmod(along, total);
  if (pos < 0) pos += total;
  double at = 0.0;
  for (double dash : l.dashes) {
    const double len = std::abs(dash);
    if (dash >= 0 && pos >= at - reach && pos <= at + len + reach) return true;
    at += len;
  }
  // The first dash also starts one period later.
  return l.dashes.front() >= 0 && pos >= total - reach;
}

}  // namespace

bool pattern_lines_hit(const std::vector<PatternLine>& lines, bool double_lines, kit::Vec2 q, double t) {
  for (const PatternLine& l : lines) {
    if (family_hit(l, l.angle, q, t)) return true;
    if (double_lines && family_hit(l, l.angle + 90.0, q, t)) return true;
  }
  return false;
}

}  // namespace orvo::cad::entities
