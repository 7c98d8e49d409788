#include <orvo/ui/app/renderers/dash_patterns.hpp>

#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Scaled {
  std::vector<DashSegment> segments;
  double dashes = 0.0, gaps = 0.0;
  double period() const { return dashes + gaps; }
};

Scaled scaled(std::span<const DashSegment> pattern, double scale) {
  Scaled s;
  s.segments.reserve(pattern.size());
  for (const DashSegment& d : pattern) {
    const double l = std::abs(d.length) * scale;
    s.segments.push_back({l, d.pen_down});
    (d.pen_down ? s.dashes : s.gaps) += l;
  }
  return s;
}

bool centrable(const Scaled& s) {
  return s.gaps > 1e-10 && s.dashes > 1e-10 && !s.segments.empty() && s.segments.front().pen_down;
}

// Calls emit(a, b) for every visible dash span along a curve of length L.
template <typename Emit>
void walk(const Scaled& s, double L, bool centred, Emit&& emit) {
  const std::size_t n = s.segments.size();
  if (centred) {
    const double p = s.period(), o = s.segments.front().length;
    const double k = std::max(std::floor(L / p), 1.0);
    const double t = std::max(0.0, (L - k * p) / 2.0 + o / 2.0);
    double pos = std::min(o, t) - o;
    const double limit = std::floor(4.0 * static_cast<double>(n) * L / p) + 8.0;
    for (double count = 0; count < limit && pos < L; ++count) {
      const DashSegment& seg = s.segments[static_cast<std::size_t>(count) % n];
      const double a = std::max(pos, 0.0), b = std::min(pos + seg.length, L);
      if (b > a && seg.pen_down) emit(a, b);
      pos += seg.length;
    }
    return;
  }
  double pos = 0.0;
  for (std::size_t i = 0; pos < L; ++i) {
    const DashSegment& seg = s.segments[i % n];
    const double a = std::max(pos, 0.0), b = std::min(pos + seg.length, L);
    if (b > a && seg.pen_down) emit(a, b);
    pos += seg.length;
  }
}

// The full-circle walk: from the start, without centring, with the centred walk's limit.
template <typename Emit>
void walk_from_start_limited(const Scaled& s, double L, Emit&& emit) {
  const std::size_t n = s.segments.size();
  const double limit = std::floor(4.0 * static_cast<double>(n) * L / s.period()) + 8.0;
  double pos = 0.0;
  for (double count = 0; count < limit && pos < L; ++count) {
    const DashSegment& seg = s.segments[static_cast<std::size_t>(count) % n];
    const double a = pos, b = std::min(pos + seg.length, L);
    if (b > a && seg.pen_down) emit(a, b);
    pos += seg.length;
  }
}

kit::Vec2 point_at_distance(const std::vector<kit::Vec2>& pts, const std::vector<double>& cum, double d) {
  const double L = cum.back();
  d = std::clamp(d, 0.0, L);
  const auto it = std::upper_bound(cum.begin(), cum.end(), d);
  std::size_t i = it == cum.begin() ? 0 : static_cast<std::size_t>(it - cum.begin()) - 1;
  if (i + 1 >= pts.size()) return pts.back();
  const double seg = cum[i + 1] - cum[i];
  if (seg < 1e-12) return pts[i];
  const double t = (d - cum[i]) / seg;
  return pts[i] + (pts[i + 1] - pts[i]) * t;
}

}  // namespace

std::uint32_t arc_segments_per_turn(double r) {
  if (r < 1e-6) return 8;
  const double t = std::min(viewport::mesh::tessellation_context().chord_tolerance, r);
  const double v = std::ceil(std::numbers::pi / std::acos(std::max(1.0 - t / r, -1.0)));
  std::uint32_t n = v > 0.0 && std::isfinite(v) ? static_cast<std::uint32_t>(std::min(v, 1e9)) : 0;
  if (n < 25) n = 24;
  return std::min<std::uint32_t>(n, 512);
}

std::vector<std::pair<kit::Vec2, kit::Vec2>> dash_line(kit::Vec2 p1, kit::Vec2 p2, std::span<const DashSegment> pattern,
                                                       double scale) {
  std::vector<std::pair<kit::Vec2, kit::Vec2>> out;
  const double L = p1.distance(p2);
  if (pattern.empty() || L < 1e-10) return out;
  const Scaled s = scaled(pattern, scale);
  if (!(s.period() >= 1e-10)) return out;
  if (L < s.period()) {
    out.emplace_back(p1, p2);
    return out;
  }
  const kit::Vec2 u = (p2 - p1) * (1.0 / L);
  walk(s, L, centrable(s), [&](double a, double b) { out.emplace_back(p1 + u * a, p1 + u * b); });
  return out;
}

std::vector<DashPolyline> dash_arc(kit::Vec2 c, double r, double start, double end, std::span<const DashSegment> pattern,
                                   double scale) {
  std::vector<DashPolyline> out;
  if (r < 1e-10 || pattern.empty()) return out;
  double sweep = end - start;
  if (!(sweep > 0.0)) sweep += kTwoPi;
  const double L = r * sweep;
  if (L < 1e-10) return out;
  const Scaled s = scaled(pattern, scale);
  if (!(s.period() >= 1e-10)) return out;
  const double per_radian = static_cast<double>(arc_segments_per_turn(r)) / kTwoPi;
  const auto emit_arc_dash = [&](double a, double b) {
    const double t0 = start + a / r, t1 = start + b / r;
    const std::size_t m = static_cast<std::size_t>(std::max(std::ceil(std::abs(t1 - t0) * per_radian), 1.0));
    DashPolyline pl;
    pl.reserve(m + 1);
    for (std::size_t i = 0; i <= m; ++i) {
      const double t = t0 + static_cast<double>(i) * (t1 - t0) / static_cast<double>(m);
      pl.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
    }
    out.push_back(std::move(pl));
  };
  if (L < s.period()) {
    emit_arc_dash(0.0, L);
    return out;
  }
  if (std::abs(sweep - kTwoPi) < 1e-9 && centrable(s)) {
    walk_from_start_limited(s, L, emit_arc_dash);
  } else {
    walk(s, L, centrable(s), emit_arc_dash);
  }
  return out;
}

std::vector<DashPolyline> dash_bulge_segment(kit::Vec2 p1, kit::Vec2 p2, double bulge, std::span<const DashSegment> pattern,
                                             double scale) {
  const double chord = p1.distance(p2);
  if (chord < 1e-10) return {};
  const double h = std::abs(bulge) * chord / 2.0;
  if (h < 1e-12) {
    std::vector<DashPolyline> out;
    for (const auto& [a, b] : dash_line(p1, p2, pattern, scale)) out.push_back({a, b});
    return out;
  }
  const double R = (h * h + chord * chord / 4.0) / (2.0 * h);
  const double d = bulge > 0.0 ? R - h : -(R - h);
  const kit::Vec2 mid = (p1 + p2) * 0.5;
  const kit::Vec2 centre = mid + kit::Vec2{-(p2.y - p1.y), p2.x - p1.x} * (d / chord);
  const double a1 = std::atan2(p1.y - centre.y, p1.x - centre.x), a2 = std::atan2(p2.y - centre.y, p2.x - centre.x);
  return bulge > 0.0 ? dash_arc(centre, R, a1, a2, pattern, scale) : dash_arc(centre, R, a2, a1, pattern, scale);
}

std::vector<DashPolyline> dash_ellipse_arc(kit::Vec2 c, kit::Vec2 major, double ratio, double start, double end,
                                           std::span<const DashSegment> pattern, double scale) {
  const double l = std::hypot(major.x, major.y);
  if (l < 1e-10 || pattern.empty()) return {};
  double sweep = end - start;
  if (std::abs(sweep) < 1e-10) sweep = kTwoPi;
  else if (sweep < 0.0) sweep += kTwoPi;
  const double per_turn = l < 1e-6 ? 8.0 : static_cast<double>(arc_segments_per_turn(l));
  const std::size_t m = std::min<std::size_t>(
      2 * static_cast<std::size_t>(std::max(std::ceil(per_turn * sweep / kTwoPi), 64.0)), 1024);
  const kit::Vec2 minor{-major.y * ratio, major.x * ratio};
  std::vector<kit::Vec2> pts;
  pts.reserve(m + 1);
  for (std::size_t i = 0; i <= m; ++i) {
    const double t = start + sweep * static_cast<double>(i) / static_cast<double>(m);
    pts.push_back(c + major * std::cos(t) + minor * std::sin(t));
  }
  std::vector<double> cum(pts.size(), 0.0);
  for (std::size_t i = 1; i < pts.size(); ++i) cum[i] = cum[i - 1] + pts[i - 1].distance(pts[i]);
  const double L = cum.back();
  if (L < 1e-10) return {};
  const Scaled s = scaled(pattern, scale);
  if (!(s.period() >= 1e-10)) return {};
  if (L < s.period()) return {pts};
  std::vector<DashPolyline> out;
  walk(s, L, centrable(s), [&](double a, double b) {
    DashPolyline pl{point_at_distance(pts, cum, a)};
    for (std::size_t i = 0; i < pts.size(); ++i) {
      if (cum[i] > a && cum[i] < b) pl.push_back(pts[i]);
    }
    pl.push_back(point_at_distance(pts, cum, b));
    out.push_back(std::move(pl));
  });
  return out;
}

void draw_dashed_line_layers(core::paint::Painter& painter, const PointMapping& mapping,
                             const std::optional<std::vector<DashSegment>>& pattern, double scale, kit::Vec2 p1, kit::Vec2 p2,
                             const StrokeLayer& l1, const StrokeLayer& l2, const StrokeLayer& l3) {
  std::vector<std::pair<kit::Vec2f, kit::Vec2f>> segments;
  if (pattern && !pattern->empty()) {
    for (const auto& [a, b] : dash_line(p1, p2, *pattern, scale)) segments.emplace_back(mapping.project(a), mapping.project(b));
  }
  if (segments.empty()) segments.emplace_back(mapping.project(p1), mapping.project(p2));
  for (const StrokeLayer* l : {&l1, &l2, &l3}) {
    core::paint::Stroke stroke{l->width, l->colour};
    if (!(l->width > 0.0f)) stroke = {0.0f, core::paint::Rgba8::clear()};
    if (l->colour == core::paint::Rgba8{0, 0, 0, 0}) stroke.width = 0.0f;
    for (const auto& [a, b] : segments) {
      const std::array<kit::Vec2f, 2> e{a, b};
      painter.polyline(e, false, stroke);
    }
  }
}

}  // namespace orvo::ui::app::renderers
