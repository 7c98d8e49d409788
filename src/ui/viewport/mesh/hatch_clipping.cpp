#include <orvo/ui/viewport/mesh/hatch_clipping.hpp>

#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::mesh {

using kit::Vec2;

namespace {

double cross(Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; }

bool inside_even_odd(Vec2 m, std::span<const Vec2> polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 p = polygon[i], q = polygon[j];
    if ((p.y > m.y) != (q.y > m.y)) {
      const double x = p.x + (m.y - p.y) * (q.x - p.x) / (q.y - p.y);
      if (m.x < x) inside = !inside;
    }
  }
  return inside;
}

// Pieces between the breakpoints 0, params (sorted, distinct), 1 whose midpoint is inside
// (keep_inside) or outside the polygon.
std::vector<Piece> pieces_between(Vec2 a, Vec2 d, const std::vector<double>& params, std::span<const Vec2> polygon,
                                  bool keep_inside) {
  std::vector<double> breaks{0.0};
  breaks.insert(breaks.end(), params.begin(), params.end());
  breaks.push_back(1.0);
  std::vector<Piece> out;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double s0 = breaks[i], s1 = breaks[i + 1];
    if (s1 - s0 < 1e-9) continue;
    const Vec2 m = a + d * ((s0 + s1) / 2.0);
    if (inside_even_odd(m, polygon) == keep_inside) out.push_back({a + d * s0, a + d * s1});
  }
  return out;
}

// Sorted parameters without near-duplicates (within 1e-9 of the previous kept one).
std::vector<double> dedup(std::vector<double> params) {
  std::sort(params.begin(), params.end());
  std::vector<double> kept;
  for (double s : params) {
    if (!kept.empty() && s - kept.back() <= 1e-9) continue;
    kept.push_back(s);
  }
  return kept;
}

}  // namespace

std::vector<Piece> clip_segment_to_polygon(Vec2 a, Vec2 b, std::span<const Vec2> polygon) {
  const Vec2 d = b - a;
  if (polygon.size() < 3 || d.x * d.x + d.y * d.y < 1e-20) return {};
  std::vector<double> params;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 v = polygon[i], w = polygon[(i + 1) % n];
    const Vec2 e = w - v;
    const double den = cross(d, e);
    if (std::abs(den) < 1e-12) continue;
    const double s = cross(v - a, e) / den, u = cross(v - a, d) / den;
    if (!(s > -1e-9 && s < 1.000000001)) continue;
    bool take = u > 1e-9 && u < 0.999999999;
    if (!take && std::abs(u) <= 1e-9) {
      const Vec2 before = polygon[(i + n - 1) % n];
      take = cross(d, before - a) * cross(d, w - a) < 0.0;
    }
    if (take) params.push_back(std::clamp(s, 0.0, 1.0));
  }
  return pieces_between(a, d, dedup(std::move(params)), polygon, true);
}

std::vector<Piece> cut_segment_by_polygon(Vec2 a, Vec2 b, std::span<const Vec2> polygon) {
  const Vec2 d = b - a;
  if (std::hypot(d.x, d.y) < 1e-10) return {};
  if (polygon.empty()) return {{a, b}};
  std::vector<double> params;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 v = polygon[i], w = polygon[(i + 1) % n];
    const Vec2 e = w - v;
    const double den = cross(d, e);
    if (std::abs(den) < 1e-10) continue;
    const double s = cross(v - a, e) / den, u = cross(v - a, d) / den;
    if (!(u > 1e-10 && u < 1.0 - 1e-10 && s > -1e-10 && s < 1.0 + 1e-10)) continue;
    const double sc = std::clamp(s, 0.0, 1.0);
    if (sc > 1e-9 && sc < 0.999999999) params.push_back(sc);
  }
  return pieces_between(a, d, dedup(std::move(params)), polygon, false);
}

void emit_pattern_dashes(Vec2 a, Vec2 b, std::span<const double> dashes, double phase, PackedColor color,
                         std::vector<WorldLineVertex>& lines) {
  if (dashes.empty()) {
    emit_line_segment(a.x, a.y, b.x, b.y, color, lines);
    return;
  }
  const Vec2 D = b - a;
  const double L = std::hypot(D.x, D.y);
  if (L < 1e-10) return;
  double P = 0.0;
  for (double v : dashes) P += std::abs(v);
  if (P < 1e-10) {
    emit_line_segment(a.x, a.y, b.x, b.y, color, lines);
    return;
  }
  const Vec2 u = D * (1.0 / L);
  double r = std::fmod(phase, P);
  if (r < 0.0) r += P;
  double period_start = phase - r;
  const double end = phase + L;
  // Bounded like every dash walk: a tiny period against a long piece stops early.
  for (std::size_t periods = 0; period_start < end && periods < (std::size_t{1} << 20); ++periods) {
    double t = period_start;
    for (double v : dashes) {
      const double w = t + std::abs(v);
      if (v > 0.0) {
        const double lo = std::max(t, phase), hi = std::min(w, end);
        if (lo < hi) {
          const Vec2 p = a + u * (lo - phase), q = a + u * (hi - phase);
          emit_line_segment(p.x, p.y, q.x, q.y, color, lines);
        }
      } else if (v == 0.0 && t >= phase && t <= end) {
        const Vec2 p = a + u * (t - phase);
        push_pending_dot(p.x, p.y, color);
      }
      t = w;
    }
    period_start += P;
  }
}

void emit_segment_with_cutouts(Vec2 a, Vec2 b, std::span<const double> dashes, double phase,
                               std::span<const std::vector<Vec2>> cutouts, PackedColor color,
                               std::vector<WorldLineVertex>& lines) {
  if (cutouts.empty()) {
    emit_pattern_dashes(a, b, dashes, phase, color, lines);
    return;
  }
  std::vector<Piece> pieces{{a, b}};
  for (const std::vector<Vec2>& cut : cutouts) {
    std::vector<Piece> next;
    for (const Piece& p : pieces) {
      const std::vector<Piece> kept = cut_segment_by_polygon(p[0], p[1], cut);
      next.insert(next.end(), kept.begin(), kept.end());
    }
    pieces = std::move(next);
  }
  for (const Piece& p : pieces) {
    emit_pattern_dashes(p[0], p[1], dashes, phase + std::hypot(p[0].x - a.x, p[0].y - a.y), color, lines);
  }
}

}  // namespace orvo::ui::viewport::mesh
