#include <orvo/ui/viewport/mesh/line_emitters.hpp>

#include <orvo/ui/viewport/mesh/linetype_marks.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kMaxPatternSteps = std::size_t{1} << 20;

void push_segment(kit::Vec2 a, kit::Vec2 b, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const kit::Vec2 o = tessellation_context().origin;
  lines.push_back(line_vertex(o, a.x, a.y, color));
  lines.push_back(line_vertex(o, b.x, b.y, color));
}

struct ScaledPattern {
  std::vector<double> lengths;
  std::vector<bool> pen;
  double on_total = 0.0, off_total = 0.0;
  double period() const { return on_total + off_total; }
  std::size_t count() const { return lengths.size(); }
};

ScaledPattern scale_pattern(DashSegments segments, double scale) {
  ScaledPattern p;
  for (const auto& [length, down] : segments) {
    const double l = std::abs(length) * scale;
    p.lengths.push_back(l);
    p.pen.push_back(down);
    (down ? p.on_total : p.off_total) += l;
  }
  return p;
}

// Where the pattern starts along a run of length L: centred so both ends get equal partial dashes
// when the pattern has dashes and gaps and begins with a dash; else at 0 without a step limit.
struct PatternStart {
  double s = 0.0;
  bool centred = false;
  std::size_t step_limit = 0;
};

PatternStart pattern_start(const ScaledPattern& p, double L, bool allow_centred) {
  PatternStart start;
  const double P = p.period();
  if (allow_centred && p.off_total > 1e-10 && p.on_total > 1e-10 && p.pen[0]) {
    const double J = p.lengths[0];
    const double n = std::max(std::floor(L / P), 1.0);
    const double K = std::max(0.0, (L - n * P) / 2.0 + J / 2.0);
    start.s = std::min(J, K) - J;
    start.centred = true;
    start.step_limit = static_cast<std::size_t>(std::floor((L / P) * static_cast<double>(p.count()) * 4.0)) + 8;
  }
  return start;
}

// Walks the pattern over [0, L]; `dash` gets visible pen-down intervals, `dot` dot positions.
template <class Dash, class Dot>
void walk_pattern(const ScaledPattern& p, double L, const PatternStart& start, Dash&& dash, Dot&& dot) {
  double s = start.s;
  std::size_t i = 0, steps = 0;
  while (true) {
    const double length = p.lengths[i];
    const double e = s + length;
    if (p.pen[i]) {
      if (length <= 1e-12) {
        if (!start.centred || (s >= 0.0 && s <= L)) dot(s);
      } else {
        const double lo = std::max(s, 0.0), hi = std::min(e, L);
        if (hi > lo) dash(lo, hi);
      }
    }
    ++steps;
    s = e;
    i = (i + 1) % p.count();
    if (!(e < L)) break;
    if (start.centred && steps >= start.step_limit) break;
    // A tiny scaled period against a long run would emit more geometry than any buffer can hold.
    if (steps >= kMaxPatternSteps) break;
  }
}

void emit_arc_points(kit::Vec2 c, double r, double a_from, double a_to, std::uint32_t n, PackedColor color,
                     std::vector<WorldLineVertex>& lines) {
  for (std::uint32_t j = 1; j <= n; ++j) {
    const double t0 = a_from + (a_to - a_from) * static_cast<double>(j - 1) / n;
    const double t1 = a_from + (a_to - a_from) * static_cast<double>(j) / n;
    push_segment({c.x + r * std::cos(t0), c.y + r * std::sin(t0)}, {c.x + r * std::cos(t1), c.y + r * std::sin(t1)},
                 color, lines);
  }
}

// The arc piece between arc lengths a and b from angle a0, with k chords per radian.
void emit_arc_dash_piece(kit::Vec2 c, double r, double a0, double k, double a, double b, PackedColor color,
                         std::vector<WorldLineVertex>& lines) {
  const double aa = a0 + a / r, ab = a0 + b / r;
  const auto n = static_cast<std::uint32_t>(std::max(std::ceil(std::abs(ab - aa) * k), 1.0));
  emit_arc_points(c, r, aa, ab, n, color, lines);
}

double positive_sweep(double a0, double a1) {
  double sweep = a1 - a0;
  if (!(sweep > 0.0)) sweep += kTwoPi;
  return sweep;
}

// Geometry of one polyline segment.
struct PolySegment {
  kit::Vec2 p0, p1;
  double bulge = 0.0;
  double chord = 0.0;
  bool arc = false;
  kit::Vec2 centre;
  double radius = 0.0, start_angle = 0.0, sagitta = 0.0;
  double length = 0.0;
};

PolySegment poly_segment(kit::Vec2 p0, kit::Vec2 p1, double bulge) {
  PolySegment s;
  s.p0 = p0;
  s.p1 = p1;
  s.bulge = bulge;
  s.chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
  s.arc = std::abs(bulge) >= 1e-6;
  if (!s.arc) {
    s.length = s.chord;
    return s;
  }
  if (s.chord < 1e-10) {
    s.length = 0.0;
    return s;
  }
  const double b = std::abs(bulge);
  s.sagitta = b * s.chord / 2.0;
  if (s.sagitta < 1e-12) {
    s.length = s.chord;
    return s;
  }
  s.radius = (s.sagitta * s.sagitta + s.chord * s.chord / 4.0) / (2.0 * s.sagitta);
  const kit::Vec2 mid{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
  const kit::Vec2 n{-(p1.y - p0.y) / s.chord, (p1.x - p0.x) / s.chord};
  const double m = (s.radius - s.sagitta) * (bulge > 0.0 ? 1.0 : -1.0);
  s.centre = {mid.x + m * n.x, mid.y + m * n.y};
  s.start_angle = std::atan2(p0.y - s.centre.y, p0.x - s.centre.x);
  s.length = s.radius * 4.0 * std::atan(b);
  return s;
}

std::vector<PolySegment> poly_segments(std::span<const BandVertex> v, bool closed) {
  std::vector<PolySegment> out;
  if (v.size() < 2) return out;
  const std::size_t n = closed ? v.size() : v.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const BandVertex& a = v[i];
    const BandVertex& b = v[(i + 1) % v.size()];
    out.push_back(poly_segment({a.x, a.y}, {b.x, b.y}, a.bulge));
  }
  return out;
}

kit::Vec2 point_on_segment(const PolySegment& s, double m) {
  if (!s.arc || s.sagitta < 1e-12 || s.radius <= 0.0) {
    if (s.chord < 1e-300) return s.p0;
    return {s.p0.x + (s.p1.x - s.p0.x) * m / s.chord, s.p0.y + (s.p1.y - s.p0.y) * m / s.chord};
  }
  const double a = s.start_angle + (s.bulge > 0.0 ? 1.0 : -1.0) * m / s.radius;
  return {s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a)};
}

void emit_segment_piece(const PolySegment& s, double m0, double m1, PackedColor color,
                        std::vector<WorldLineVertex>& lines) {
  if (!s.arc || s.sagitta < 1e-12 || s.radius <= 0.0) {
    push_segment(point_on_segment(s, m0), point_on_segment(s, m1), color, lines);
    return;
  }
  const double sign = s.bulge > 0.0 ? 1.0 : -1.0;
  const double a0 = s.start_angle + sign * m0 / s.radius, a1 = s.start_angle + sign * m1 / s.radius;
  const auto n = static_cast<std::uint32_t>(
      std::max(std::ceil(std::abs(a1 - a0) * full_circle_segments(s.radius) / kTwoPi), 1.0));
  emit_arc_points(s.centre, s.radius, a0, a1, n, color, lines);
}

// The strokes of the current complex linetype's marks, in the curve's colour.
template <class Place>
void emit_current_marks(PackedColor color, std::vector<WorldLineVertex>& lines, Place place) {
  const core::document::SharedLinetypeMarks& marks = tessellation_context().linetype_marks;
  if (!marks || marks->empty()) return;
  MarkSegments strokes;
  place(std::span<const LinetypeMark>(*marks), strokes);
  for (const auto& [a, b] : strokes) push_segment(a, b, color, lines);
}

}  // namespace

void emit_line_segment(double x1, double y1, double x2, double y2, PackedColor color,
                       std::vector<WorldLineVertex>& lines) {
  push_segment({x1, y1}, {x2, y2}, color, lines);
}

void emit_dashed_segment(double x1, double y1, double x2, double y2, PackedColor color, DashSegments segments,
                         double scale, std::vector<WorldLineVertex>& lines) {
  if (segments.empty()) return;
  const double L = std::hypot(x2 - x1, y2 - y1);
  if (!(L >= 1e-10)) return;
  const ScaledPattern p = scale_pattern(segments, scale);
  if (!(p.period() >= 1e-10)) return;
  if (L < p.period()) {
    emit_line_segment(x1, y1, x2, y2, color, lines);
    return;
  }
  const kit::Vec2 a{x1, y1};
  const kit::Vec2 u{(x2 - x1) / L, (y2 - y1) / L};
  walk_pattern(
      p, L, pattern_start(p, L, true),
      [&](double lo, double hi) { push_segment(a + u * lo, a + u * hi, color, lines); },
      [&](double s) { push_pending_dot(a.x + u.x * s, a.y + u.y * s, color); });
  emit_current_marks(color, lines, [&](std::span<const LinetypeMark> marks, MarkSegments& out) {
    place_linetype_marks_on_line({x1, y1}, {x2, y2}, segments, scale, marks, out);
  });
}

void emit_circle(double cx, double cy, double r, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const std::uint32_t n = full_circle_segments(r);
  emit_arc_points({cx, cy}, r, 0.0, kTwoPi, n, color, lines);
}

void emit_arc(double cx, double cy, double r, double a0, double a1, PackedColor color,
              std::vector<WorldLineVertex>& lines) {
  const double sweep = positive_sweep(a0, a1);
  const std::uint32_t n = full_circle_segments(r);
  const auto chords = static_cast<std::uint32_t>(std::max(std::ceil(n * sweep / kTwoPi), 4.0));
  emit_arc_points({cx, cy}, r, a0, a0 + sweep, chords, color, lines);
}

void emit_dashed_arc(double cx, double cy, double r, double a0, double a1, PackedColor color,
                     DashSegments segments, double scale, std::vector<WorldLineVertex>& lines) {
  if (!(r >= 1e-10) || segments.empty()) return;
  const double sweep = positive_sweep(a0, a1);
  const double M = sweep * r;
  if (!(M >= 1e-10)) return;
  const ScaledPattern p = scale_pattern(segments, scale);
  if (!(p.period() >= 1e-10)) return;
  if (M < p.period()) {
    emit_arc(cx, cy, r, a0, a1, color, lines);
    return;
  }
  const kit::Vec2 c{cx, cy};
  const double k = full_circle_segments(r) / kTwoPi;
  walk_pattern(
      p, M, pattern_start(p, M, true),
      [&](double lo, double hi) { emit_arc_dash_piece(c, r, a0, k, lo, hi, color, lines); },
      [&](double s) { push_pending_dot(cx + r * std::cos(a0 + s / r), cy + r * std::sin(a0 + s / r), color); });
  emit_current_marks(color, lines, [&](std::span<const LinetypeMark> marks, MarkSegments& out) {
    place_linetype_marks_on_arc(c, r, a0, a0 + sweep, segments, scale, marks, out);
  });
}

void emit_polyline_outline(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                           std::vector<WorldLineVertex>& lines) {
  if (vertices.size() < 2) return;
  const std::size_t n = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const BandVertex& a = vertices[i];
    const BandVertex& b = vertices[(i + 1) % vertices.size()];
    if (std::abs(a.bulge) < 1e-6) {
      push_segment({a.x, a.y}, {b.x, b.y}, color, lines);
    } else {
      emit_bulge_arc({a.x, a.y}, {b.x, b.y}, a.bulge, color, lines);
    }
  }
}

void emit_bulge_arc(kit::Vec2 p0, kit::Vec2 p1, double bulge, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const double c = std::hypot(p1.x - p0.x, p1.y - p0.y);
  if (!(c >= 1e-10)) return;
  const double b = std::abs(bulge);
  const double h = b * c / 2.0;
  const double R = (h * h + c * c / 4.0) / (2.0 * h);
  const kit::Vec2 mid{(p0.x + p1.x) / 2.0, (p0.y + p1.y) / 2.0};
  const kit::Vec2 n{-(p1.y - p0.y) / c, (p1.x - p0.x) / c};
  const double m = (R - h) * (bulge > 0.0 ? 1.0 : -1.0);
  const kit::Vec2 centre{mid.x + m * n.x, mid.y + m * n.y};
  const double a0 = std::atan2(p0.y - centre.y, p0.x - centre.x);
  double sweep = std::atan2(p1.y - centre.y, p1.x - centre.x) - a0;
  if (bulge > 0.0) {
    while (sweep <= 0.0) sweep += kTwoPi;
    while (sweep > kTwoPi) sweep -= kTwoPi;
  } else {
    while (sweep >= 0.0) sweep -= kTwoPi;
    while (sweep < -kTwoPi) sweep += kTwoPi;
  }
  if (std::abs(sweep) < 1e-10) sweep = kTwoPi;
  const std::uint32_t t = full_circle_segments(R);
  const auto count = static_cast<std::uint32_t>(std::max(std::ceil(std::abs(sweep) * t / kTwoPi), 4.0));
  emit_arc_points(centre, R, a0, a0 + sweep, count, color, lines);
}

void emit_dashed_polyline(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                          DashSegments segments, double scale, std::vector<WorldLineVertex>& lines) {
  if (vertices.size() < 2 || segments.empty()) {
    emit_polyline_outline(vertices, closed, color, lines);
    return;
  }
  const std::vector<PolySegment> segs = poly_segments(vertices, closed);
  double S = 0.0;
  for (const PolySegment& s : segs) S += s.length;
  const ScaledPattern p = scale_pattern(segments, scale);
  const double P = p.period();
  if (!(P >= 1e-10)) return;
  if (S < P) {
    emit_polyline_outline(vertices, closed, color, lines);
    return;
  }
  const PatternStart start = pattern_start(p, S, !closed);
  std::size_t idx = 0;
  double x0 = start.s, x1 = start.s + p.lengths[0];
  double F = 0.0;
  for (const PolySegment& seg : segs) {
    const double E = seg.length;
    if (E < 1e-10) {
      F += E;
      continue;
    }
    if (x0 < F + E) {
      const double steps = static_cast<double>(p.count()) * (std::floor(E / P) + 4.0) + 16.0;
      const std::size_t limit = steps >= static_cast<double>(kMaxPatternSteps) ? kMaxPatternSteps
                                                                                : static_cast<std::size_t>(steps);
      for (std::size_t step = 0; step < limit; ++step) {
        if (p.pen[idx]) {
          if (p.lengths[idx] <= 1e-12) {
            if (x0 >= F && x0 <= F + E) {
              const kit::Vec2 q = point_on_segment(seg, x0 - F);
              push_pending_dot(q.x, q.y, color);
            }
          } else {
            const double lo = std::max(x0, F), hi = std::min(x1, F + E);
            if (hi > lo) emit_segment_piece(seg, lo - F, hi - F, color, lines);
          }
        }
        if (x1 >= F + E) break;
        idx = (idx + 1) % p.count();
        x0 = x1;
        x1 = x0 + p.lengths[idx];
      }
    }
    F += E;
  }
  // Marks stand on each straight or bulged segment; a clockwise bulge runs its arc backwards.
  emit_current_marks(color, lines, [&](std::span<const LinetypeMark> marks, MarkSegments& out) {
    for (const PolySegment& seg : segs) {
      if (seg.length < 1e-10) continue;
      if (!seg.arc || seg.sagitta < 1e-12 || seg.radius <= 0.0) {
        place_linetype_marks_on_line(seg.p0, seg.p1, segments, scale, marks, out);
        continue;
      }
      const double sweep = seg.length / seg.radius;
      const double from = seg.bulge > 0.0 ? seg.start_angle : seg.start_angle - sweep;
      place_linetype_marks_on_arc(seg.centre, seg.radius, from, from + sweep, segments, scale, marks, out);
    }
  });
}

void emit_polyline_band(std::span<const BandVertex> vertices, bool closed, PackedColor color,
                        std::vector<FillPiece>& pieces) {
  if (vertices.size() < 2) return;
  const kit::Vec2 o = tessellation_context().origin;
  const std::size_t count = closed ? vertices.size() : vertices.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const BandVertex& a = vertices[i];
    const BandVertex& b = vertices[(i + 1) % vertices.size()];
    const double w0 = a.start_width, w1 = a.end_width;
    if (std::abs(w0) <= 1e-9 && std::abs(w1) <= 1e-9) continue;
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (!(chord >= 1e-9)) continue;
    const kit::Vec2 n{-(b.y - a.y) / chord, (b.x - a.x) / chord};
    std::vector<std::pair<kit::Vec2, kit::Vec2>> pairs;  // (left, right) per sample
    if (std::abs(a.bulge) < 1e-6) {
      pairs.push_back({{a.x + n.x * w0 / 2, a.y + n.y * w0 / 2}, {a.x - n.x * w0 / 2, a.y - n.y * w0 / 2}});
      pairs.push_back({{b.x + n.x * w1 / 2, b.y + n.y * w1 / 2}, {b.x - n.x * w1 / 2, b.y - n.y * w1 / 2}});
    } else {
      const double theta = 4.0 * std::atan(a.bulge);
      const double h = chord / 2.0;
      const double v = std::abs(a.bulge) * h;
      const double R = (v * v + h * h) / (2.0 * v);
      const double m = (R - v) * (a.bulge > 0.0 ? 1.0 : -1.0);
      const kit::Vec2 centre{(a.x + b.x) / 2.0 + m * n.x, (a.y + b.y) / 2.0 + m * n.y};
      const double phi0 = std::atan2(a.y - centre.y, a.x - centre.x);
      const int steps = static_cast<int>(std::clamp(std::abs(theta) * 16.0, 8.0, 64.0));
      for (int k = 0; k <= steps; ++k) {
        const double f = static_cast<double>(k) / steps;
        const double phi = phi0 + theta * f;
        const kit::Vec2 q{centre.x + R * std::cos(phi), centre.y + R * std::sin(phi)};
        const double wk = (f * w1 + (1.0 - f) * w0) / 2.0;
        const kit::Vec2 d{(q.x - centre.x) / R * wk, (q.y - centre.y) / R * wk};
        pairs.push_back({q + d, q - d});
      }
    }
    FillPiece piece;
    const auto vertex = [&](kit::Vec2 p) {
      return FillPieceVertex{static_cast<float>(p.x - o.x), static_cast<float>(p.y - o.y), 0.0f, 0.0f, color};
    };
    for (std::size_t k = 0; k + 1 < pairs.size(); ++k) {
      const auto base = static_cast<std::uint32_t>(piece.vertices.size());
      piece.vertices.push_back(vertex(pairs[k].first));       // a
      piece.vertices.push_back(vertex(pairs[k].second));      // b
      piece.vertices.push_back(vertex(pairs[k + 1].first));   // c
      piece.vertices.push_back(vertex(pairs[k + 1].second));  // d
      for (std::uint32_t idx : {0u, 1u, 2u, 1u, 3u, 2u}) piece.indices.push_back(base + idx);
    }
    pieces.push_back(std::move(piece));
  }
}

}  // namespace orvo::ui::viewport::mesh
