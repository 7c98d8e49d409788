#include <orvo/ui/app/renderers/dashed_polyline.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app::renderers {

namespace {

namespace paint = core::paint;

constexpr double kMaxPeriods = 100000.0;

struct SegmentArc {
  bool arc = false;
  kit::Vec2 centre;  // y up: the screen picture flipped, so a positive bulge turns counter-clockwise
  double radius = 0.0, start = 0.0, sweep = 0.0;
};

double segment_length(kit::Vec2f a, kit::Vec2f b, double bulge) {
  const double c = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  const double m = std::abs(bulge);
  if (m < 1e-6) return c;
  if (c < 1e-10) return 0.0;
  const double h = c * m / 2.0;
  if (h < 1e-12) return c;
  const double r = (h * h + c * c / 4.0) / (2.0 * h);
  return 4.0 * std::atan(m) * r;
}

SegmentArc arc_of(kit::Vec2f a, kit::Vec2f b, double bulge) {
  SegmentArc out;
  // Screen y runs down; the geometry is worked in the y-up picture so that the bulge keeps the
  // turning sense it has in the drawing.
  const kit::Vec2 p{a.x, -static_cast<double>(a.y)}, q{b.x, -static_cast<double>(b.y)};
  const kit::Vec2 d = q - p;
  const double c = d.length(), m = std::abs(bulge);
  if (m < 1e-6 || c <= 1e-10) return out;
  const double h = c * m / 2.0;
  if (h <= 1e-12) return out;
  out.arc = true;
  out.radius = (h * h + c * c / 4.0) / (2.0 * h);
  const kit::Vec2 normal{-d.y / c, d.x / c};
  const double side = bulge > 0.0 ? 1.0 : -1.0;
  out.centre = (p + q) * 0.5 + normal * (side * (out.radius - h));
  out.start = std::atan2(p.y - out.centre.y, p.x - out.centre.x);
  out.sweep = side * 4.0 * std::atan(m);
  return out;
}

}  // namespace

void paint_dashed_polyline(Painter& painter, std::span<const kit::Vec2f> pts, std::span<const double> bulges, bool closed,
                           Rgba8 colour, float width, std::span<const std::pair<double, bool>> pattern, double scale,
                           bool continuous_phase) {
  const std::size_t n = pts.size();
  if (pattern.empty() || n < 2) return;
  const bool use_bulges = bulges.size() == n;
  const std::size_t segments = closed ? n : n - 1;
  const auto bulge_of = [&](std::size_t i) { return use_bulges ? bulges[i] : 0.0; };
  const auto end_of = [&](std::size_t i) { return pts[(i + 1) % n]; };
  std::vector<double> lengths(segments);
  double total = 0.0;
  for (std::size_t i = 0; i < segments; ++i) total += lengths[i] = segment_length(pts[i], end_of(i), bulge_of(i));
  if (!(total >= 0.5)) return;
  std::vector<std::pair<double, bool>> el;
  double dashes = 0.0, gaps = 0.0;
  for (const auto& [len, down] : pattern) {
    const double px = std::abs(len) * scale;
    el.emplace_back(px, down);
    (down ? dashes : gaps) += px;
  }
  if (!(dashes + gaps >= 1e-10)) return;
  const paint::Stroke stroke{width, colour};
  if (dashes + gaps > total) {
    for (std::size_t i = 0; i < segments; ++i) painter.line(pts[i], end_of(i), stroke);
    return;
  }
  if (total / (dashes + gaps) > kMaxPeriods) {
    // Far more dashes than the chain could show apart: one dash over the whole chain.
    el.assign(1, {total + 1.0, true});
    dashes = total + 1.0;
    gaps = 0.0;
  }
  const double period = dashes + gaps;
  const bool centring = gaps > 1e-10 && dashes > 1e-10 && el.front().second;
  const double d0 = el.front().first;
  const auto centring_offset = [&](double x) {
    if (!centring || x <= 0.0) return 0.0;
    return d0 - std::min(d0, std::max(0.0, (x - std::max(std::floor(x / period), 0.0) * period + d0) / 2.0));
  };
  std::size_t index = 0;
  double start = -centring_offset(total), end = start + d0;
  std::vector<std::pair<kit::Vec2f, kit::Vec2f>> pieces;
  double d_start = 0.0;
  for (std::size_t i = 0; i < segments; ++i) {
    const double len = lengths[i], seg_start = d_start;
    d_start += len;
    if (len < 0.5) continue;
    if (!continuous_phase) {
      index = 0;
      start = seg_start - centring_offset(len);
      end = start + d0;
    }
    const kit::Vec2f a = pts[i], b = end_of(i);
    const SegmentArc arc = arc_of(a, b, bulge_of(i));
    const auto emit = [&](double from, double to) {
      if (!arc.arc) {
        const auto lerp = [&](double t) { return kit::Vec2f{static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)}; };
        pieces.emplace_back(lerp(from / len), lerp(to / len));
        return;
      }
      const double a0 = arc.start + arc.sweep * (from / len), a1 = arc.start + arc.sweep * (to / len);
      const double angle = std::abs(a1 - a0);
      int m = 2;
      if (arc.radius < 1e-10 || angle < 1e-10) {
        m = 1;
      } else if (std::cos(angle / 2.0) < 0.999999999999) {
        m = std::clamp(static_cast<int>(std::ceil(2.0 * std::sqrt(4.0 * arc.radius * (1.0 - std::cos(angle / 2.0))))), 2, 64);
      }
      const auto point = [&](double t) {
        return kit::Vec2f{static_cast<float>(arc.centre.x + arc.radius * std::cos(t)),
                          static_cast<float>(-(arc.centre.y + arc.radius * std::sin(t)))};
      };
      kit::Vec2f prev = point(a0);
      for (int k = 1; k <= m; ++k) {
        const kit::Vec2f next = point(a0 + (a1 - a0) * k / m);
        pieces.emplace_back(prev, next);
        prev = next;
      }
    };
    const double seg_end = seg_start + len;
    const double cap = (std::trunc(len / period) + 4.0) * static_cast<double>(el.size()) + 16.0;
    for (double steps = 0; start < seg_end && steps < cap; ++steps) {
      const double from = std::max(start, seg_start), to = std::min(end, seg_end);
      if (el[index].second && to > from) emit(from - seg_start, to - seg_start);
      if (end >= seg_end) break;
      index = (index + 1) % el.size();
      start = end;
      end = start + el[index].first;
    }
  }
  for (const auto& [p, q] : pieces) painter.line(p, q, stroke);
}

std::vector<kit::Vec2f> project_points_to_screen(std::span<const kit::Vec2> points, const core::document::ViewState& view,
                                                 kit::Vec2f screen_centre) {
  std::vector<kit::Vec2f> out;
  out.reserve(points.size());
  for (const kit::Vec2 p : points) {
    out.push_back(world_to_screen_at(view, screen_centre, static_cast<float>(p.x), static_cast<float>(p.y)));
  }
  return out;
}

}  // namespace orvo::ui::app::renderers
