#include <orvo/ui/app/renderers/segment_breaks.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::ui::app::renderers {

void draw_segment_with_breaks(Painter& painter, const PointMapping& mapping, kit::Vec2 a, kit::Vec2 b,
                              std::span<const std::pair<cad::entities::Point2, cad::entities::Point2>> breaks,
                              core::paint::Stroke stroke) {
  const kit::Vec2 d = b - a;
  const double q = d.dot(d);
  if (breaks.empty() || !(q >= 1e-18)) {
    painter.line(mapping.project(a), mapping.project(b), stroke);
    return;
  }
  const double tol = std::max(std::sqrt(q) * 1e-6, 1e-9);
  const auto parameter = [&](kit::Vec2 p) { return (p - a).dot(d) / q; };
  const auto off_line = [&](kit::Vec2 p, double t) { return p.distance(a + d * t) > tol; };
  std::vector<std::pair<double, double>> cuts;
  for (const auto& [p, r] : breaks) {
    const double ta = parameter(p), tb = parameter(r);
    if (!std::isfinite(ta) || !std::isfinite(tb)) continue;
    if (off_line(p, ta) || off_line(r, tb)) continue;
    const double lo = std::min(ta, tb), hi = std::max(ta, tb);
    if (!(hi > 0.0) || !(lo < 1.0)) continue;
    cuts.emplace_back(std::max(lo, 0.0), std::min(hi, 1.0));
  }
  if (cuts.empty()) {
    painter.line(mapping.project(a), mapping.project(b), stroke);
    return;
  }
  std::sort(cuts.begin(), cuts.end());
  double c = 0.0;
  const auto piece = [&](double u, double v) { painter.line(mapping.project(a + d * u), mapping.project(a + d * v), stroke); };
  for (const auto& [s, e] : cuts) {
    if (c < s) piece(c, s);
    c = std::max(c, e);
  }
  if (c < 1.0) piece(c, 1.0);
}

}  // namespace orvo::ui::app::renderers
