#include <orvo/ui/app/renderers/dimension_painter.hpp>

#include <orvo/ui/app/renderers/paint_state.hpp>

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
double screen_angle(kit::Vec2f a, kit::Vec2f b) { return std::atan2(-(b.y - a.y), b.x - a.x); }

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
  if (!st.lines.suppress_ext_line1) painter.line(m.project(ext[0].first), m.project(ext[0].second), ext_stroke);
  if (!st.lines.suppress_ext_line2) painter.line(m.project(ext[1].first), m.project(ext[1].second), ext_stroke);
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
        if (g0 > t1 + 1e-9) painter.line(m.project(s_pt), m.project(ad + u * g0), line_stroke);
        if (g1 < len - t2 - 1e-9) painter.line(m.project(ad + u * g1), m.project(e_pt), line_stroke);
      }
    }
    if (!split) painter.line(m.project(s_pt), m.project(e_pt), line_stroke);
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

// The other kinds: their world geometry (lines, arcs as chords) and arrowheads from the style.
void draw_from_geometry(Painter& painter, const Frame& f, const PointMapping& m) {
  const paint::Stroke stroke{f.in.width, f.colours.line};
  for (const ent::DimSegment& s : ent::compute_dimension_geometry(f.d, &f.style, false)) {
    painter.line(m.project(s.a), m.project(s.b), stroke);
  }
  for (const ent::ArrowTriangle& t : ent::dimension_arrowheads(f.d, f.style)) {
    const std::array<kit::Vec2f, 3> pts{m.project(t.tip), m.project(t.base1), m.project(t.base2)};
    painter.fill_polygon(pts, f.colours.line);
  }
  const ent::Point2 at = f.d.text_grip_point();
  paint_text_at(painter, f, m.project(at), 0.0, true, 0.0f);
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
    if (d.kind == ent::DimensionKind::Rotated || d.kind == ent::DimensionKind::Aligned) {
      draw_linear(target, f, mapping);
    } else {
      draw_from_geometry(target, f, mapping);
    }
  });
}

}  // namespace orvo::ui::app::renderers
