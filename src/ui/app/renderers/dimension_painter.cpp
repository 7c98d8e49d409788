#include <orvo/ui/app/renderers/dimension_painter.hpp>

#include <orvo/ui/app/renderers/paint_state.hpp>
#include <orvo/ui/app/renderers/segment_breaks.hpp>

#include <orvo/cad/entities/dimension/geometry.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/core/document/dimension_text.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace doc = core::document;
namespace paint = core::paint;
using doc::ArrowheadKind;

constexpr double kPi = std::numbers::pi;

double positive_or(double v, double fallback) { return v > 1e-6 && std::isfinite(v) ? v : fallback; }

kit::Vec2f add(kit::Vec2f a, kit::Vec2f b) { return {a.x + b.x, a.y + b.y}; }
kit::Vec2f mul(kit::Vec2f a, float k) { return {a.x * k, a.y * k}; }

// A drawing-terms angle between two pane points (y up).
double screen_angle(kit::Vec2f a, kit::Vec2f b) {
  // In double: a float pi/2 lies above the double one and would turn vertical text over.
  return std::atan2(-(static_cast<double>(b.y) - a.y), static_cast<double>(b.x) - a.x);
}

struct Colours {
  Rgba8 line, ext, text;
};

struct Frame {
  const ent::Dimension& d;
  const doc::DimensionStyle& style;
  const DimensionPaintInput& in;
  DimensionSizes sz;
  Colours colours;
  float font_px = 1.0f;
  float arrow_px = 0.0f;
  std::string text;
};

void paint_text_at(Painter& painter, const Frame& f, kit::Vec2f at, double default_angle, bool horizontal, float offset) {
  if (f.text.empty()) return;
  if (std::abs(f.d.text_rotation) > 1e-9) {
    paint_dimension_text_rotated(painter, at, f.d.text_rotation * kPi / 180.0, 0.0f, f.text, f.font_px, f.colours.text);
  } else if (horizontal) {
    paint_dimension_text_horizontal(painter, at, f.text, f.font_px, f.colours.text);
  } else {
    paint_dimension_text_rotated(painter, at, default_angle, offset, f.text, f.font_px, f.colours.text);
  }
}

void draw_linear(Painter& painter, const Frame& f, const PointMapping& m) {
  const ent::Dimension& d = f.d;
  const doc::DimensionStyle& st = f.style;
  const paint::Stroke ext_stroke{f.in.width, f.colours.ext}, line_stroke{f.in.width, f.colours.line};
  const ent::Point2 p1 = d.ext1, p2 = d.ext2, dp = d.dim_line_point;
  const double eo = f.sz.offset, eb = f.sz.beyond;
  double r = std::fmod(d.rotation, 180.0);
  if (r < 0.0) r += 180.0;
  enum class Form { Horizontal, Vertical, Rotated } form = Form::Rotated;
  double dir = d.rotation * kPi / 180.0;
  if (d.kind == ent::DimensionKind::Aligned) {
    if (!(std::abs(p1.x - p2.x) < 1e-12 && std::abs(p1.y - p2.y) < 1e-12)) dir = std::atan2(p2.y - p1.y, p2.x - p1.x);
  } else if (r < 1.0 || r > 179.0) {
    form = std::abs(p1.x - p2.x) < 0.001 && std::abs(p1.y - p2.y) > 0.001 ? Form::Vertical : Form::Horizontal;
  } else if (std::abs(r - 90.0) < 1.0) {
    form = Form::Vertical;
  }
  std::array<std::pair<ent::Point2, ent::Point2>, 2> ext{};
  ent::Point2 ad, bd;
  const std::array<ent::Point2, 2> ps{p1, p2};
  for (std::size_t i = 0; i < 2; ++i) {
    const ent::Point2 p = ps[i];
    if (form == Form::Horizontal) {
      const double s = p.y < dp.y ? 1.0 : -1.0;
      ext[i] = {{p.x, p.y + s * eo}, {p.x, dp.y + s * eb}};
      (i == 0 ? ad : bd) = {p.x, dp.y};
    } else if (form == Form::Vertical) {
      const double s = p.x < dp.x ? 1.0 : -1.0;
      ext[i] = {{p.x + s * eo, p.y}, {dp.x + s * eb, p.y}};
      (i == 0 ? ad : bd) = {dp.x, p.y};
    } else {
      const double c = std::cos(dir), sn = std::sin(dir);
      const ent::Point2 n{-sn, c};
      const double di = (dp.y - p.y) * c - (dp.x - p.x) * sn;
      const double s = di < 0.0 ? -1.0 : 1.0;
      ext[i] = {p + n * (s * eo), p + n * (s * (std::abs(di) + eb))};
      (i == 0 ? ad : bd) = p + n * di;
    }
  }
  const auto broken = [&](ent::Point2 from, ent::Point2 to, paint::Stroke stroke) {
    draw_segment_with_breaks(painter, m, from, to, d.breaks, stroke);
  };
  if (!st.lines.suppress_ext_line1) broken(ext[0].first, ext[0].second, ext_stroke);
  if (!st.lines.suppress_ext_line2) broken(ext[1].first, ext[1].second, ext_stroke);
  const double len = ad.distance(bd);
  const double b = std::atan2(bd.y - ad.y, bd.x - ad.x);
  const ent::Point2 u = len > 1e-9 ? (bd - ad) * (1.0 / len) : ent::Point2{1.0, 0.0};
  const bool centred = f.style.text.vertical == doc::VerticalTextPosition::Centered;
  ent::Point2 pos = d.text_midpoint();
  if (d.text_is_automatic()) {
    pos = (ad + bd) * 0.5;
    if (!centred) {
      double q = std::fmod(b, 2.0 * kPi);
      if (q < 0.0) q += 2.0 * kPi;
      if (q > kPi / 2.0 + 1e-9 && q <= 3.0 * kPi / 2.0) q -= kPi;
      double o = f.sz.text_height / 2.0 + f.sz.gap;
      if (f.style.text.vertical == doc::VerticalTextPosition::BelowLine) o = -o;
      pos = pos + ent::Point2{-std::sin(q), std::cos(q)} * o;
    }
  }
  const double a = f.sz.arrow;
  const bool short_line = len >= 1e-9 && len < 2.0 * a;
  const bool f1 = d.flip_arrow_1 != short_line, f2 = d.flip_arrow_2 != short_line;
  const double k = std::min(a, len / 2.0);
  const double t1 = f1 ? 0.0 : k, t2 = f2 ? 0.0 : k;
  const ent::Point2 s_pt = ad + u * t1, e_pt = bd - u * t2;
  if (!st.lines.suppress_dim_line1 && !st.lines.suppress_dim_line2) {
    bool split = false;
    if (len > 1e-9 && centred) {
      const double text_angle = std::abs(d.text_rotation) > 1e-9 ? d.text_rotation * kPi / 180.0
                                : st.text.inside_horizontal   ? 0.0
                                                              : b;
      const double dl = text_angle - b;
      const auto [hw, hh] = ent::dimension_text_size(d, &st);
      const double p = (pos - ad).dot(u);
      const double e = std::abs(u.x * (pos.y - ad.y) - u.y * (pos.x - ad.x));
      const double ks = std::max(std::abs(std::sin(dl)), 1e-9), kc = std::max(std::abs(std::cos(dl)), 1e-9);
      const double g = f.sz.gap;
      if (p > 0.0 && p < len && e <= hw * ks + hh * kc + g) {
        split = true;
        const double half = std::min((hw + g) / kc, (hh + g) / ks);
        const double g0 = std::max(p - half, t1), g1 = std::min(p + half, len - t2);
        if (g0 > t1 + 1e-9) broken(s_pt, ad + u * g0, line_stroke);
        if (g1 < len - t2 - 1e-9) broken(ad + u * g1, e_pt, line_stroke);
      }
    }
    if (!split) broken(s_pt, e_pt, line_stroke);
  }
  if (short_line) {
    painter.line(m.project(ad - u * (2.0 * a)), m.project(ad), line_stroke);
    painter.line(m.project(bd), m.project(bd + u * (2.0 * a)), line_stroke);
  }
  const kit::Vec2f sad = m.project(ad), sbd = m.project(bd);
  paint_dimension_arrowhead(painter, sad, f1 ? m.project(ad - u * (2.0 * a)) : sbd, f.colours.line, st.arrows.first,
                            f.arrow_px, f.arrow_px / 6.0f);
  paint_dimension_arrowhead(painter, sbd, f2 ? m.project(bd + u * (2.0 * a)) : sad, f.colours.line, st.arrows.second,
                            f.arrow_px, f.arrow_px / 6.0f);
  paint_text_at(painter, f, m.project(pos), screen_angle(sad, sbd), st.text.inside_horizontal, 0.0f);
}

double norm_positive(double a) {
  a = std::fmod(a, 2.0 * kPi);
  return a < 0.0 ? a + 2.0 * kPi : a;
}

double norm_signed(double a) {
  double x = std::fmod(a + kPi, 2.0 * kPi);
  if (x < 0.0) x += 2.0 * kPi;
  return x - kPi;
}

double readable(double q) {
  q = norm_positive(q);
  if (q > kPi / 2.0 + 1e-9 && q <= 3.0 * kPi / 2.0) q -= kPi;
  return q;
}

ent::Point2 polar(ent::Point2 c, double r, double a) { return c + ent::Point2{std::cos(a), std::sin(a)} * r; }

double length_of(ent::Point2 p) { return std::hypot(p.x, p.y); }

void arrow(Painter& painter, const Frame& f, const PointMapping& m, ent::Point2 tip, ent::Point2 away, ArrowheadKind kind) {
  paint_dimension_arrowhead(painter, m.project(tip), m.project(away), f.colours.line, kind, f.arrow_px, f.arrow_px / 6.0f);
}

void seg(Painter& painter, const Frame& f, const PointMapping& m, ent::Point2 a, ent::Point2 b) {
  painter.line(m.project(a), m.project(b), paint::Stroke{f.in.width, f.colours.line});
}

// Angular, three-point angular and arc length: extension rays, the trimmed arc broken under
// centred text (and the arc-length symbol), arrowheads, extras, then the text.
void draw_arc_kind(Painter& painter, const Frame& f, const PointMapping& m) {
  const ent::Dimension& d = f.d;
  const doc::DimensionStyle& st = f.style;
  const bool arc_length = d.kind == ent::DimensionKind::ArcLength;
  const ent::Point2 c = d.third, t = d.text_midpoint();
  const double r = length_of(c - t);
  if (r < 1e-10) return;
  const double a1 = std::atan2(d.ext1.y - c.y, d.ext1.x - c.x), a2 = std::atan2(d.ext2.y - c.y, d.ext2.x - c.x);
  double s = 0.0;
  if (arc_length) {
    s = a2 - a1;
    if (s <= 1e-9) s += 2.0 * kPi;
  } else {
    s = norm_positive(a2 - a1);
    if (d.text_is_automatic()) {
      if (s > kPi) s -= 2.0 * kPi;
    } else if (s < norm_positive(std::atan2(t.y - c.y, t.x - c.x) - a1)) {
      s = -(2.0 * kPi - s);
    }
  }
  const paint::Stroke ext_stroke{f.in.width, f.colours.ext};
  for (const ent::Point2 p : {d.ext1, d.ext2}) {
    const double di = std::max(length_of(p - c), 1e-10);
    const ent::Point2 u = (p - c) * (1.0 / di);
    double start = std::min(di + f.sz.offset, r);
    if (arc_length) start = std::max(start, 0.0);
    const double end = r + f.sz.beyond;
    if (end > start) painter.line(m.project(c + u * start), m.project(c + u * end), ext_stroke);
  }
  const double theta = std::atan2(t.y - c.y, t.x - c.x);
  const bool centred = st.text.vertical == doc::VerticalTextPosition::Centered;
  const double hw = ent::dimension_text_size(d, &st).first;
  const double h = f.sz.text_height, g = f.sz.gap;
  const bool text_rotated = std::abs(d.text_rotation) > 1e-9;
  double lo = 0.0, hi = 0.0;
  if (centred) {
    const double b = std::max(std::min((2.0 * g + hw) / r, 0.45 * std::abs(s)), 0.0);
    lo = -b;
    hi = b;
    if (arc_length) {
      const double q = readable(st.text.inside_horizontal && !text_rotated ? 0.0
                                : text_rotated                            ? d.text_rotation * kPi / 180.0
                                                                          : kPi / 2.0 + theta);
      const double w = -0.17 * h - hw - 0.8167 * h, v = -0.389 * h;
      const ent::Point2 qp = t + ent::Point2{std::cos(q), std::sin(q)} * w + ent::Point2{-std::sin(q), std::cos(q)} * v;
      const double ca = norm_signed(std::atan2(qp.y - c.y, qp.x - c.x) - theta);
      const double mm = std::min((0.8167 * h + g) / r, 0.25 * s);
      if (!std::isnan(ca)) {
        lo = std::min(-b, ca - mm);
        hi = std::max(b, ca + mm);
      }
    }
  }
  const kit::Vec2f pc = m.project(c), pr = m.project(c + ent::Point2{r, 0});
  const double px = std::clamp(static_cast<double>(std::hypot(pr.x - pc.x, pr.y - pc.y) / 2.0f), 16.0, 256.0);
  const int n = std::max(8, static_cast<int>(px * std::abs(s) / (2.0 * kPi)));
  const double e = std::copysign(std::min(f.sz.arrow / r, 0.33 * std::abs(s)), s);
  for (int k = 0; k < n; ++k) {
    const double f0 = a1 + e + (static_cast<double>(k) / n) * (s - 2.0 * e);
    const double f1 = a1 + e + (static_cast<double>(k + 1) / n) * (s - 2.0 * e);
    if (centred) {
      const double mid = norm_signed((f0 + f1) / 2.0 - theta);
      if (arc_length ? (mid > lo && mid < hi) : std::abs(mid) < hi) continue;
    }
    seg(painter, f, m, polar(c, r, f0), polar(c, r, f1));
  }
  const double sg = s > 0.0 ? 1.0 : -1.0;
  const double a3 = a1 + s;
  arrow(painter, f, m, polar(c, r, a1), polar(c, r, a1) + ent::Point2{-std::sin(a1), std::cos(a1)} * (0.1 * r * sg), st.arrows.first);
  arrow(painter, f, m, polar(c, r, a3), polar(c, r, a3) - ent::Point2{-std::sin(a3), std::cos(a3)} * (0.1 * r * sg), st.arrows.second);
  const double dd = centred ? 0.0 : g + h / 2.0;
  const ent::Point2 u{std::cos(theta), std::sin(theta)};
  const ent::Point2 text_at = c + u * (r + dd);
  if (arc_length) {
    const paint::Stroke cross{f.in.width, f.colours.line};
    painter.line({pc.x - 3, pc.y}, {pc.x + 3, pc.y}, cross);
    painter.line({pc.x, pc.y - 3}, {pc.x, pc.y + 3}, cross);
    const double r1 = length_of(c - d.ext1);
    if (d.arc_has_leader && r > 2.0 * g + r1) {
      seg(painter, f, m, c + u * (r - g), c + u * r1);
      arrow(painter, f, m, c + u * r1, c + u * (r1 + f.sz.arrow), st.arrows.leader);
    }
    const double q2 = readable(st.text.inside_horizontal && !text_rotated ? 0.0
                               : text_rotated                            ? d.text_rotation * kPi / 180.0
                                                                         : kPi / 2.0 + theta);
    for (const ent::DimSegment& sym : ent::arc_length_symbol(text_at, hw, h, q2)) seg(painter, f, m, sym.a, sym.b);
  }
  const kit::Vec2f tp = m.project(text_at);
  const kit::Vec2f tq = m.project(text_at + ent::Point2{std::cos(theta + kPi / 2.0), std::sin(theta + kPi / 2.0)});
  paint_text_at(painter, f, tp, screen_angle(tp, tq), st.text.inside_horizontal, 0.0f);
}

// Diameter, radius (plain or jogged) and ordinate.
void draw_circle_kind(Painter& painter, const Frame& f, const PointMapping& m) {
  const ent::Dimension& d = f.d;
  const doc::DimensionStyle& st = f.style;
  const double A = f.sz.arrow, g = f.sz.gap, h = f.sz.text_height;
  const double hw = ent::dimension_text_size(d, &st).first;
  const ent::Point2 t = d.text_midpoint();
  const float zoom = f.in.view->zoom;
  const float offset_px = static_cast<float>((g + h / 2.0) * zoom);
  const bool dimtofl = st.fit.dim_line_inside;
  const bool dimtoh = st.text.outside_horizontal, dimtih = st.text.inside_horizontal;
  const bool rotated = std::abs(d.text_rotation) > 1e-9;
  const auto landing = [&](ent::Point2 cc, double r, bool outside, bool radius) {
    const double sg = cc.x <= t.x ? 1.0 : -1.0;
    const double x1 = outside ? t.x - (hw + g) * sg : t.x + (hw + g) * sg;
    const double x2 = outside ? x1 - sg * A : x1;
    const ent::Point2 lp{x2, t.y};
    const ent::Point2 tip = cc + (lp - cc) * (r / std::max(length_of(lp - cc), 1e-9));
    if (radius && dimtofl) seg(painter, f, m, cc, tip);
    const double l = std::max(length_of(lp - tip), 1e-9);
    const ent::Point2 w = (lp - tip) * (1.0 / l);
    seg(painter, f, m, tip + w * std::min(A, l), lp);
    if (std::abs(x2 - x1) > 1e-9) seg(painter, f, m, lp, {x1, t.y});
    arrow(painter, f, m, tip, tip + w * A, st.arrows.first);
  };
  const auto direction = [&](ent::Point2 c, ent::Point2 k) {
    const double dt = length_of(t - c), r = length_of(k - c);
    if (dt > 1e-9) return (t - c) * (1.0 / dt);
    if (r > 1e-9) return (k - c) * (1.0 / r);
    return ent::Point2{1.0, 0.0};
  };
  const auto text_with = [&](bool horizontal, ent::Point2 dir) {
    const kit::Vec2f tp = m.project(t), tq = m.project(t + dir);
    paint_text_at(painter, f, tp, screen_angle(tp, tq), horizontal, offset_px);
  };
  switch (d.kind) {
    case ent::DimensionKind::Diametric: {
      const ent::Point2 c = d.third, k = d.dim_line_point;
      const double r = length_of(k - c), dt = length_of(t - c);
      const ent::Point2 dir = direction(c, k);
      const ent::Point2 near = c + dir * r, far = c - dir * r;
      bool horizontal = dimtih;
      if (dt > r) {
        if (dimtoh && !rotated && !dimtofl) {
          landing(c, r, true, false);
          const double mark = f.sz.scale * st.arrows.center_mark_size;
          if (st.arrows.center_mark_type != 0 && mark > 1e-9) {
            seg(painter, f, m, c - ent::Point2{mark, 0}, c + ent::Point2{mark, 0});
            seg(painter, f, m, c - ent::Point2{0, mark}, c + ent::Point2{0, mark});
          }
          horizontal = true;
        } else {
          seg(painter, f, m, far - dir * (2.0 * A), far);
          seg(painter, f, m, far, near);
          seg(painter, f, m, near, t);
          arrow(painter, f, m, near, near + dir * A, st.arrows.first);
          arrow(painter, f, m, far, far - dir * A, st.arrows.second);
          horizontal = dimtoh;
        }
      } else {
        seg(painter, f, m, far, near);
        arrow(painter, f, m, near, near - dir * A, st.arrows.first);
        arrow(painter, f, m, far, far + dir * A, st.arrows.second);
      }
      text_with(horizontal, dir);
      return;
    }
    case ent::DimensionKind::Radial: {
      if (d.jogged) {
        const ent::Point2 o = d.jog_center, ka = d.ext1, j = d.ext2, c = d.third;
        const double l = std::max(length_of(ka - o), 1e-9);
        const ent::Point2 u = (ka - o) * (1.0 / l);
        const ent::Point2 fj = length_of(j - o) > 1e-9 ? o + u * std::clamp((j - o).dot(u), 0.15 * l, 0.85 * l) : (o + ka) * 0.5;
        const double js = std::max(std::min(0.75 * h, 0.2 * l), 1e-6);
        const ent::Point2 nn{-u.y, u.x};
        seg(painter, f, m, o, fj - u * js);
        seg(painter, f, m, fj - u * js, fj + nn * (1.2 * js));
        seg(painter, f, m, fj + nn * (1.2 * js), fj + u * js);
        seg(painter, f, m, fj + u * js, ka - u * std::min(A, length_of(fj + u * js - ka)));
        if (length_of(c - ka) < length_of(c - t)) {
          seg(painter, f, m, ka, t);
          arrow(painter, f, m, ka, ka + u * A, st.arrows.first);
        } else {
          arrow(painter, f, m, ka, ka - u * A, st.arrows.first);
        }
        text_with(dimtoh, u);
        return;
      }
      const ent::Point2 cr = d.ext1, k = d.dim_line_point;
      const double r = length_of(k - cr), dt = length_of(t - cr);
      const ent::Point2 dir = direction(cr, k);
      const ent::Point2 tip = cr + dir * r;
      bool horizontal = false;
      if (dt > r) {
        if (dimtoh && !rotated) {
          landing(cr, r, true, true);
          horizontal = true;
        } else {
          seg(painter, f, m, cr, t);
          arrow(painter, f, m, tip, tip + dir * A, st.arrows.first);
          horizontal = dimtoh;
        }
      } else if (dimtih && !rotated) {
        landing(cr, r, false, true);
        horizontal = true;
      } else {
        seg(painter, f, m, cr, tip);
        arrow(painter, f, m, tip, tip - dir * A, st.arrows.first);
        horizontal = dimtih;
      }
      text_with(horizontal, dir);
      return;
    }
    case ent::DimensionKind::Ordinate: {
      const ent::Point2 fp = d.dim_line_point, e = d.ext1;
      const ent::Point2 knee = d.ordinate_x ? ent::Point2{fp.x, e.y} : ent::Point2{e.x, fp.y};
      const double l2 = length_of(knee - e), l1 = length_of(fp - knee);
      const ent::Point2 u1 = l1 > 0.0 ? (knee - fp) * (1.0 / l1) : ent::Point2{0.0, 0.0};
      const ent::Point2 v = l2 > 1e-9 ? (e - knee) * (1.0 / l2)
                            : l1 > 1e-9 ? u1
                            : d.ordinate_x ? ent::Point2{0.0, 1.0}
                                           : ent::Point2{1.0, 0.0};
      const ent::Point2 start = l1 > f.sz.offset ? fp + u1 * f.sz.offset : fp;
      seg(painter, f, m, start, knee);
      seg(painter, f, m, knee, e);
      if (f.text.empty()) return;
      const paint::FontSpec font{{}, f.font_px, 0.0f};
      const float w = painter.measure_text(f.text, font).x;
      const kit::Vec2f pe = m.project(e), pv = m.project(e + v);
      const float vl = std::hypot(pv.x - pe.x, pv.y - pe.y);
      const kit::Vec2f sv = vl > 0.0f ? kit::Vec2f{(pv.x - pe.x) / vl, (pv.y - pe.y) / vl} : kit::Vec2f{1, 0};
      const float shift = static_cast<float>(g * zoom) + (std::isfinite(w) && w > 0.0f ? w / 2.0f : 0.0f);
      const kit::Vec2f at{pe.x + sv.x * shift, pe.y + sv.y * shift};
      const double angle = rotated ? d.text_rotation * kPi / 180.0 : std::atan2(-static_cast<double>(sv.y), static_cast<double>(sv.x));
      paint_dimension_text_rotated(painter, at, angle, 0.0f, f.text, f.font_px, f.colours.text);
      return;
    }
    default:
      return;
  }
}

}  // namespace

DimensionSizes dimension_sizes(const ent::Dimension& d, const doc::DimensionStyle& style) {
  DimensionSizes s;
  s.scale = positive_or(style.fit.overall_scale, 1.0);
  s.text_height = style.text.text_height > 1e-6 ? s.scale * style.text.text_height : s.scale * d.text_height;
  s.arrow = style.arrows.arrow_size > 1e-6 ? s.scale * style.arrows.arrow_size : s.scale * d.arrow_size;
  s.gap = s.scale * style.text.gap;
  s.beyond = s.scale * style.lines.ext_beyond_dim;
  s.offset = s.scale * style.lines.ext_origin_offset;
  return s;
}

Rgba8 dimension_colour(int word, Rgba8 entity_colour) { return aci_colour(word).value_or(entity_colour); }

void paint_dimension_arrowhead(Painter& painter, kit::Vec2f tip, kit::Vec2f away, Rgba8 colour, ArrowheadKind kind,
                               float size, float width) {
  const float dx = away.x - tip.x, dy = away.y - tip.y, l = std::hypot(dx, dy);
  if (!(l >= 1.0f)) return;
  const kit::Vec2f v{dx / l, dy / l}, n{-v.y, v.x};
  const kit::Vec2f base = add(tip, mul(v, size));
  const paint::Stroke stroke{std::max(width, 1.0f), colour};
  const auto wing = [&](float half) {
    return std::array<kit::Vec2f, 2>{add(base, mul(n, half)), add(base, mul(n, -half))};
  };
  switch (kind) {
    case ArrowheadKind::None:
      return;
    case ArrowheadKind::ArchitecturalTick:
    case ArrowheadKind::Oblique: {
      // A tick across the line at 45 degrees.
      const kit::Vec2f d{(v.x + n.x) * 0.7071f * size * 0.5f, (v.y + n.y) * 0.7071f * size * 0.5f};
      painter.line({tip.x - d.x, tip.y - d.y}, {tip.x + d.x, tip.y + d.y},
                   paint::Stroke{kind == ArrowheadKind::ArchitecturalTick ? 2.0f * stroke.width : stroke.width, colour});
      return;
    }
    case ArrowheadKind::Dot:
    case ArrowheadKind::DotSmall:
      painter.circle(tip, kind == ArrowheadKind::Dot ? size * 0.5f : size * 0.25f, colour, paint::Stroke{0.0f, colour});
      return;
    case ArrowheadKind::DotBlank:
      painter.circle(tip, size * 0.5f, Rgba8::clear(), stroke);
      return;
    case ArrowheadKind::Open:
    case ArrowheadKind::Open30:
    case ArrowheadKind::RightAngle: {
      const float half = kind == ArrowheadKind::RightAngle ? size : kind == ArrowheadKind::Open30 ? size * 0.268f : size / 6.0f;
      const auto w = wing(half);
      painter.line(tip, w[0], stroke);
      painter.line(tip, w[1], stroke);
      return;
    }
    case ArrowheadKind::ClosedBlank:
    case ArrowheadKind::Closed: {
      const auto w = wing(size / 6.0f);
      const std::array<kit::Vec2f, 3> tri{tip, w[0], w[1]};
      painter.path(tri, true, Rgba8::clear(), stroke);
      return;
    }
    case ArrowheadKind::BoxBlank:
    case ArrowheadKind::BoxFilled: {
      const float h = size * 0.5f;
      const std::array<kit::Vec2f, 4> box{add(tip, add(mul(v, -h), mul(n, -h))), add(tip, add(mul(v, h), mul(n, -h))),
                                          add(tip, add(mul(v, h), mul(n, h))), add(tip, add(mul(v, -h), mul(n, h)))};
      if (kind == ArrowheadKind::BoxFilled) painter.fill_polygon(box, colour);
      else painter.path(box, true, Rgba8::clear(), stroke);
      return;
    }
    default: {
      const auto w = wing(size / 6.0f);
      const std::array<kit::Vec2f, 3> tri{tip, w[0], w[1]};
      painter.fill_polygon(tri, colour);
      return;
    }
  }
}

void paint_dimension_text_rotated(Painter& painter, kit::Vec2f at, double angle, float offset, std::string_view text,
                                  float size, Rgba8 colour) {
  double q = std::fmod(angle, 2.0 * kPi);
  if (q < 0.0) q += 2.0 * kPi;
  if (q > kPi / 2.0 + 1e-9 && q <= 3.0 * kPi / 2.0) q -= kPi;
  // Across the text, upwards in drawing terms, is (-sin q, -cos q) on the y-down pane.
  const kit::Vec2f pos{at.x - static_cast<float>(std::sin(q)) * offset, at.y - static_cast<float>(std::cos(q)) * offset};
  const paint::FontSpec font{{}, size, static_cast<float>(-q)};
  if (text_hover_flag()) {
    for (const kit::Vec2f o : {kit::Vec2f{-1, 0}, kit::Vec2f{1, 0}, kit::Vec2f{0, -1}, kit::Vec2f{0, 1}}) {
      painter.text(add(pos, o), paint::Anchor::Center, text, font, HALO_COLOUR);
    }
  }
  painter.text(pos, paint::Anchor::Center, text, font, colour);
}

void paint_dimension_text_horizontal(Painter& painter, kit::Vec2f at, std::string_view text, float size, Rgba8 colour) {
  paint_dimension_text_rotated(painter, at, 0.0, 0.0f, text, size, colour);
}

void draw_dimension_screen(Painter& painter, const ent::Dimension& d, const doc::DimensionStyle& style,
                           const DimensionPaintInput& in) {
  if (!in.view) return;
  const HoverScope hover(in.hovered && *in.hovered == d.id());
  Frame f{d, style, in, dimension_sizes(d, style), {}, 1.0f, 0.0f, {}};
  f.colours = {dimension_colour(style.lines.dim_line_color, in.colour), dimension_colour(style.lines.ext_line_color, in.colour),
               dimension_colour(style.text.text_color, in.colour)};
  const double zoom = static_cast<double>(in.view->zoom);
  const double em = cad::text_metrics::em_per_cap(cad::text_metrics::kProportionalFont).value_or(1.4);
  const double px = zoom * f.sz.text_height * em;
  f.font_px = std::isfinite(px) ? static_cast<float>(std::clamp(px, 1.0, 1024.0)) : 1.0f;
  f.arrow_px = static_cast<float>(f.sz.arrow * zoom);
  f.text = doc::inspection_text(d, doc::dimension_text(d, &style));
  with_screen_mapping(painter, *in.view, in.screen_centre, [&](Painter& target, const PointMapping& mapping) {
    switch (d.kind) {
      case ent::DimensionKind::Rotated:
      case ent::DimensionKind::Aligned: draw_linear(target, f, mapping); break;
      case ent::DimensionKind::Angular:
      case ent::DimensionKind::Angular3Point:
      case ent::DimensionKind::ArcLength: draw_arc_kind(target, f, mapping); break;
      case ent::DimensionKind::Diametric:
      case ent::DimensionKind::Radial:
      case ent::DimensionKind::Ordinate: draw_circle_kind(target, f, mapping); break;
    }
  });
}

}  // namespace orvo::ui::app::renderers
