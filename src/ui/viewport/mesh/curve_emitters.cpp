#include <orvo/ui/viewport/mesh/curve_emitters.hpp>

#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/spline.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPiHere = std::numbers::pi;

void push(kit::Vec2 a, kit::Vec2 b, PackedColor color, std::vector<WorldLineVertex>& lines) {
  emit_line_segment(a.x, a.y, b.x, b.y, color, lines);
}

double ellipse_sweep(double start, double end) {
  double sweep = end - start;
  if (std::abs(sweep) < 1e-10) return kTwoPi;
  if (sweep < 0.0) sweep += kTwoPi;
  return sweep;
}

std::uint32_t ellipse_turn_chords(double a) { return a < 1e-6 ? 8 : full_circle_segments(a); }

}  // namespace

SampledCurve SampledCurve::from_points(std::vector<kit::Vec2> points) {
  SampledCurve c;
  c.points = std::move(points);
  double acc = 0.0;
  for (std::size_t i = 0; i < c.points.size(); ++i) {
    if (i > 0) acc += std::hypot(c.points[i].x - c.points[i - 1].x, c.points[i].y - c.points[i - 1].y);
    c.lengths.push_back(acc);
  }
  c.total = acc;
  return c;
}

std::vector<kit::Vec2> sample_elliptic_arc(kit::Vec2 centre, kit::Vec2 major, double ratio, double start,
                                           double sweep, std::uint32_t count) {
  std::vector<kit::Vec2> out;
  const double R = std::hypot(major.x, major.y);
  const kit::Vec2 U = R > 0.0 ? kit::Vec2{major.x / R, major.y / R} : kit::Vec2{1.0, 0.0};
  const kit::Vec2 V{-U.y, U.x};
  const std::uint32_t n = std::max<std::uint32_t>(count, 1);
  for (std::uint32_t i = 0; i <= n; ++i) {
    const double a = static_cast<double>(i) / n * sweep + start;
    const double c = R * std::cos(a), s = ratio * R * std::sin(a);
    out.push_back({centre.x + c * U.x + s * V.x, centre.y + c * U.y + s * V.y});
  }
  return out;
}

kit::Vec2 point_at_distance(const SampledCurve& curve, double distance) {
  if (curve.points.empty()) return {};
  const double d = std::clamp(distance, 0.0, std::max(curve.total, 0.0));
  const std::size_t b = curve.points.size() - 1;
  std::size_t lo = 0, hi = b;
  if (b >= 2) {
    const std::size_t middle = b / 2;
    if (d >= curve.lengths[middle]) {
      lo = middle;
    } else {
      hi = middle;
    }
    while (hi > lo + 1) {
      const std::size_t mid = (lo + hi) / 2;
      if (curve.lengths[mid] <= d) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
  }
  const double span = curve.lengths[hi] - curve.lengths[lo];
  const double t = span < 1e-12 ? 0.0 : (d - curve.lengths[lo]) / span;
  const kit::Vec2 p = curve.points[lo], q = curve.points[hi];
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

void emit_polyline_piece(const SampledCurve& curve, PackedColor color, double from, double to,
                         std::vector<WorldLineVertex>& lines) {
  kit::Vec2 current = point_at_distance(curve, from);
  for (std::size_t i = 0; i < curve.points.size(); ++i) {
    if (curve.lengths[i] <= from) continue;
    if (curve.lengths[i] >= to) break;
    push(current, curve.points[i], color, lines);
    current = curve.points[i];
  }
  push(current, point_at_distance(curve, to), color, lines);
}

void emit_point_marker(double x, double y, std::uint32_t mode, double size, PackedColor color,
                       std::vector<WorldLineVertex>& lines) {
  const double h = size > 0.0 ? size / 2.0 : 0.5;
  switch (mode & 7u) {
    case 2:
      push({x - h, y}, {x + h, y}, color, lines);
      push({x, y - h}, {x, y + h}, color, lines);
      break;
    case 3:
      push({x - h, y - h}, {x + h, y + h}, color, lines);
      push({x - h, y + h}, {x + h, y - h}, color, lines);
      break;
    case 4:
      push({x, y}, {x, y + h}, color, lines);
      break;
    default:
      break;
  }
  if (mode & 32u) {
    for (int k = 0; k < 16; ++k) {
      const double a0 = kTwoPi * k / 16.0, a1 = kTwoPi * (k + 1) / 16.0;
      push({x + h * std::cos(a0), y + h * std::sin(a0)}, {x + h * std::cos(a1), y + h * std::sin(a1)}, color, lines);
    }
  }
  if (mode & 64u) {
    const kit::Vec2 c[5] = {{x - h, y - h}, {x + h, y - h}, {x + h, y + h}, {x - h, y + h}, {x - h, y - h}};
    for (int k = 0; k < 4; ++k) push(c[k], c[k + 1], color, lines);
  }
}

void emit_ellipse(kit::Vec2 centre, kit::Vec2 major, double ratio, double start, double end, PackedColor color,
                  std::vector<WorldLineVertex>& lines) {
  const double a = std::hypot(major.x, major.y);
  if (!(a >= 1e-10)) return;
  const double sweep = ellipse_sweep(start, end);
  const std::uint32_t v = ellipse_turn_chords(a);
  const auto n = static_cast<std::uint32_t>(std::max(std::ceil(v * sweep / kTwoPi), 4.0));
  const std::vector<kit::Vec2> pts = sample_elliptic_arc(centre, major, ratio, start, sweep, n);
  for (std::size_t j = 0; j + 1 < pts.size(); ++j) push(pts[j], pts[j + 1], color, lines);
}

void emit_dashed_ellipse(kit::Vec2 centre, kit::Vec2 major, double ratio, double start, double end,
                         PackedColor color, DashSegments segments, double scale, std::vector<WorldLineVertex>& lines) {
  const double a = std::hypot(major.x, major.y);
  if (!(a >= 1e-10) || segments.empty()) return;
  const double sweep = ellipse_sweep(start, end);
  const std::uint32_t v = ellipse_turn_chords(a);
  const auto n = static_cast<std::uint32_t>(std::ceil(v * sweep / kTwoPi));
  const std::uint32_t N = std::min<std::uint32_t>(2 * std::max<std::uint32_t>(n, 64), 1024);
  const SampledCurve curve = SampledCurve::from_points(sample_elliptic_arc(centre, major, ratio, start, sweep, N));
  const double Lc = curve.total;
  if (!(Lc >= 1e-10)) return;
  std::vector<double> len;
  std::vector<bool> pen;
  double D = 0.0, G = 0.0;
  for (const auto& [l, down] : segments) {
    len.push_back(std::abs(l) * scale);
    pen.push_back(down);
    (down ? D : G) += len.back();
  }
  const double F = D + G;
  if (!(F >= 1e-10)) return;
  if (F > Lc) {
    emit_ellipse(centre, major, ratio, start, end, color, lines);
    return;
  }
  double p = 0.0;
  std::size_t limit = std::size_t{1} << 20;  // bounds a tiny scaled period against a long curve
  if (G > 1e-10 && D > 1e-10 && pen[0]) {
    const double I = len[0];
    const double K = std::clamp((Lc - std::max(std::floor(Lc / F), 1.0) * F) / 2.0 + I / 2.0, 0.0, I);
    p = K - I;
    limit = std::min(limit, static_cast<std::size_t>(std::trunc(Lc / F * static_cast<double>(len.size()) * 4.0)) + 8);
  }
  for (std::size_t step = 0, i = 0; p < Lc && step < limit; ++step, i = (i + 1) % len.size()) {
    if (pen[i]) {
      if (len[i] > 1e-12) {
        const double lo = std::max(p, 0.0), hi = std::min(p + len[i], Lc);
        if (hi > lo) emit_polyline_piece(curve, color, lo, hi, lines);
      } else if (p >= 0.0 && p <= Lc) {
        const kit::Vec2 q = point_at_distance(curve, p);
        push_pending_dot(q.x, q.y, color);
      }
    }
    p += len[i];
  }
}

void emit_spline(const cad::entities::Spline& spline, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const std::vector<cad::entities::Point2> pts = spline.display_points(tessellation_context().chord_tolerance);
  for (std::size_t j = 0; j + 1 < pts.size(); ++j) push(pts[j], pts[j + 1], color, lines);
}

void emit_block_spline(std::span<const kit::Vec2> control_points, std::uint8_t degree, std::span<const double> knots,
                       bool closed, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const std::size_t n = control_points.size();
  if (n < 2) return;
  double x0 = control_points[0].x, x1 = x0, y0 = control_points[0].y, y1 = y0;
  for (const kit::Vec2 p : control_points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const double m = std::hypot(x1 - x0, y1 - y0);
  const double e = tessellation_context().chord_tolerance;
  const double f = std::max(static_cast<double>(n) / 4.0, 1.0);
  // k(e, m): chords per full turn of a circle of radius m with sagitta at most e.
  const auto turn = [](double tol, double size) {
    return std::ceil(kPiHere / std::acos(std::max(1.0 - std::min(tol, size) / size, -1.0)));
  };
  std::size_t segments = std::min<std::size_t>(8 * n, 256);
  if (m >= 1e-9 && std::isfinite(m) && e > 0.0) {
    const double w = std::ceil(f * turn(e, m));
    segments = std::max(segments, static_cast<std::size_t>(std::min(w, 3000.0)));
  }
  const std::vector<cad::entities::Point2> pts =
      cad::entities::sample_nurbs_curve(control_points, {}, knots, degree, closed, segments);
  for (std::size_t j = 0; j + 1 < pts.size(); ++j) push(pts[j], pts[j + 1], color, lines);
}

std::optional<std::array<kit::Vec2, 3>> arrowhead_triangle(kit::Vec2 tip, kit::Vec2 from, double size) {
  const double d = std::hypot(tip.x - from.x, tip.y - from.y);
  if (!(size > 1e-10) || !(d >= 1e-10)) return std::nullopt;
  const kit::Vec2 u{(tip.x - from.x) / d, (tip.y - from.y) / d};
  const kit::Vec2 base{tip.x - size * u.x, tip.y - size * u.y};
  const kit::Vec2 side{-u.y * size / 6.0, u.x * size / 6.0};
  return std::array<kit::Vec2, 3>{tip, base + side, base - side};
}

}  // namespace orvo::ui::viewport::mesh
