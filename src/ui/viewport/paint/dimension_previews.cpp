// Dimension command previews: a temporary dimension built from the picked points and the cursor
// as the command would create it, drawn with the drawing's current dimension style; without a
// drawing, a schematic of extension lines, dimension line, arrows and the measured value.
#include <orvo/ui/viewport/paint/previews.hpp>

#include <orvo/ui/viewport/paint/screen_entities.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/core/document/document.hpp>

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2;

namespace {

constexpr double kRadToDeg = 57.29577951308232;

ent::Dimension temporary(ent::DimensionKind kind) {
  ent::Dimension d(ent::EntityId{0}, kind);
  d.style_name = std::string("STANDARD");
  d.properties_mut().layer = std::string("0");
  return d;
}

// Draws the dimension with the current style; false without a drawing.
bool paint_preview_dimension(Painter& painter, const PreviewContext& ctx, const core::document::Document* doc,
                             ent::Dimension dim, Rgba8 colour) {
  if (!doc || !ctx.view) return false;
  if (const core::document::DimensionStyle* style = doc->dimension_styles.get(doc->dimension_styles.current)) {
    const core::document::DimensionStyle copy = *style;
    dim.apply_style(copy);
  }
  dim.draw(painter, screen_map_of(*ctx.view, ctx.pane_centre), colour, false);
  return true;
}

void schematic(Painter& painter, Projector project, Vec2f s1, Vec2f s2, Vec2 d1, Vec2 d2, double measured,
               Stroke stroke) {
  const Vec2f sd1 = project(d1), sd2 = project(d2);
  painter.line(s1, sd1, stroke);
  painter.line(s2, sd2, stroke);
  painter.line(sd1, sd2, stroke);
  draw_preview_arrow(painter, sd1, sd2, stroke);
  draw_preview_arrow(painter, sd2, sd1, stroke);
  painter.text({(sd1.x + sd2.x) * 0.5f, (sd1.y + sd2.y) * 0.5f - 10.0f}, core::paint::Anchor::Center,
               fmt::format("{:.2f}", measured), {"", 12.0f, 0.0f}, stroke.color);
}

// The horizontal or vertical dimension line through `t` for origins a and b, by where t lies from
// their middle (ties vertical).
std::pair<Vec2, Vec2> linear_line(Vec2 a, Vec2 b, Vec2 t) {
  const Vec2 w = t - (a + b) * 0.5;
  if (std::abs(w.y) > std::abs(w.x)) return {{a.x, t.y}, {b.x, t.y}};
  return {{t.x, a.y}, {t.x, b.y}};
}

double linear_measure(Vec2 d1, Vec2 d2) {
  const double dx = std::abs(d2.x - d1.x), dy = std::abs(d2.y - d1.y);
  return dy > dx ? dy : dx;
}

void linear_or_aligned(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
                       const core::document::Document* doc) {
  const Vec2 c = ctx.cursor;
  const Vec2f cs = project(c);
  if (!ctx.first_point) return;
  const Vec2 p1 = *ctx.first_point;
  const Vec2f s1 = project(p1);
  marker(painter, s1, stroke.color, 4.0f);
  if (!ctx.second_point) {
    painter.line(s1, cs, stroke);
    return;
  }
  const Vec2 p2 = *ctx.second_point;
  const Vec2f s2 = project(p2);
  marker(painter, s2, stroke.color, 4.0f);
  const bool aligned = ctx.mode == ViewportMode::DrawDimAligned;
  ent::Dimension dim = temporary(aligned ? ent::DimensionKind::Aligned : ent::DimensionKind::Rotated);
  if (aligned) {
    dim.dim_line_point = c;
    dim.ext1 = p1;
    dim.ext2 = p2;
    dim.rotation = std::atan2(p2.y - p1.y, p2.x - p1.x) * kRadToDeg;
  } else {
    dim = ent::Dimension::new_linear_auto(ent::EntityId{0}, c, p1, p2);
    dim.properties_mut().layer = std::string("0");
    if (ctx.linear_rotation) {
      double r = std::fmod(*ctx.linear_rotation, 360.0);
      if (r < 0.0) r += 360.0;
      dim.rotation = r;
    }
  }
  if (paint_preview_dimension(painter, ctx, doc, std::move(dim), stroke.color)) return;
  if (aligned) {
    const Vec2 d = p2 - p1;
    const double l = std::hypot(d.x, d.y);
    if (l < 1e-10) return;
    const Vec2 n{-d.y / l, d.x / l};
    const double along = (c.x - p1.x) * n.x + (c.y - p1.y) * n.y;
    const Vec2 offset = n * along;
    schematic(painter, project, s1, s2, p1 + offset, p2 + offset, l, stroke);
    return;
  }
  const auto [d1, d2] = linear_line(p1, p2, c);
  schematic(painter, project, s1, s2, d1, d2, linear_measure(d1, d2), stroke);
}

void radius_or_diameter(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
                        const core::document::Document* doc) {
  if (!ctx.circle_picked || !ctx.first_point) return;
  const Vec2 o = *ctx.first_point;
  const double r = ctx.picked_radius;
  if (!(r > 1e-9)) return;
  const Vec2 c = ctx.cursor, d = c - o;
  const double l = std::hypot(d.x, d.y);
  const Vec2 q = l > 1e-6 ? o + d * (r / l) : o + Vec2{r, 0};
  const bool radius = ctx.mode == ViewportMode::DrawDimRadius;
  ent::Dimension dim = temporary(radius ? ent::DimensionKind::Radial : ent::DimensionKind::Diametric);
  dim.dim_line_point = q;
  dim.set_text_midpoint(c);
  dim.ext2 = q;
  dim.third = o;
  dim.ext1 = radius ? o : o - (q - o);
  marker(painter, project(o), stroke.color);
  paint_preview_dimension(painter, ctx, doc, std::move(dim), stroke.color);
}

void chain(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
           const core::document::Document* doc) {
  const Vec2 c = ctx.cursor;
  const Vec2f cs = project(c);
  const bool baseline = ctx.mode == ViewportMode::DrawDimBaseline;
  const std::optional<Vec2> base = baseline ? ctx.baseline_origin : ctx.continue_origin;
  if (!base) return;
  const Vec2 b = *base;
  const Vec2f sb = project(b);
  marker(painter, sb, stroke.color, 4.0f);
  Vec2 t{(b.x + c.x) / 2.0, (b.y + c.y) / 2.0 + 20.0};
  if (ctx.last_dim_line_point) {
    const Vec2 v = *ctx.last_dim_line_point;
    if (!baseline) {
      t = v;
    } else {
      const Vec2 w = v - (b + c) * 0.5;
      const double lw = std::hypot(w.x, w.y);
      t = lw > 0.001 ? v + w * (10.0 / lw) : v + Vec2{0, 10};
    }
  }
  ent::Dimension dim = ent::Dimension::new_linear_auto(ent::EntityId{0}, t, b, c);
  dim.properties_mut().layer = std::string("0");
  if (!paint_preview_dimension(painter, ctx, doc, std::move(dim), stroke.color)) {
    const auto [d1, d2] = linear_line(b, c, t);
    schematic(painter, project, sb, cs, d1, d2, linear_measure(d1, d2), stroke);
  }
  painter.line(sb, cs, {0.5f, stroke.color});
}

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;

double angle_of(Vec2 v) { return std::atan2(v.y, v.x); }
double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
double turn(double a) {
  double w = std::fmod(a, kTwoPi);
  if (w < 0.0) w += kTwoPi;
  return w;
}

ent::Dimension angular_3point(Vec2 arc_point, Vec2 vertex, Vec2 first, Vec2 second) {
  ent::Dimension d = temporary(ent::DimensionKind::Angular3Point);
  d.dim_line_point = arc_point;
  d.set_text_midpoint(arc_point);
  d.ext1 = first;
  d.ext2 = second;
  d.third = vertex;
  return d;
}

// The arc point of an angle at v between the rays to e1 and e2: on the bisector of the angle the
// cursor lies in (the complementary one when outside the sweep), at the cursor's distance.
Vec2 arc_point(Vec2 v, Vec2 e1, Vec2 e2, Vec2 c) {
  const double a1 = angle_of(e1 - v);
  double s = turn(angle_of(e2 - v) - a1);
  if (s <= 1e-9) s = kTwoPi;
  const double k = turn(angle_of(c - v) - a1);
  const double start = k <= s ? a1 : a1 + s, span = k <= s ? s : kTwoPi - s;
  const double m = start + span / 2.0, r = std::max(dist(c, v), 1e-6);
  return v + Vec2{r * std::cos(m), r * std::sin(m)};
}

// Half the sweep from a1 to the direction `to`, folded so the arc takes the angle below 180 degrees.
double folded_bisector(double a1, double to) {
  double h = turn(to - a1) / 2.0;
  if (h > kPi / 2.0) h -= kPi;
  return a1 + h;
}

void angular(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
             const core::document::Document* doc) {
  const Vec2 c = ctx.cursor;
  if (const auto& l = ctx.angular_lines) {
    const Vec2 v = l->vertex;
    marker(painter, project(v), stroke.color, 4.0f);
    painter.line(project(l->line1_start), project(l->line1_end), stroke);
    painter.line(project(l->line2_start), project(l->line2_end), stroke);
    const auto far_end = [&](Vec2 a, Vec2 b) {
      const double pa = (a.x - v.x) * (c.x - v.x) + (a.y - v.y) * (c.y - v.y);
      const double pb = (b.x - v.x) * (c.x - v.x) + (b.y - v.y) * (c.y - v.y);
      return pb > pa || !(pb <= pa) ? b : a;
    };
    const Vec2 e1 = far_end(l->line1_start, l->line1_end), e2 = far_end(l->line2_start, l->line2_end);
    paint_preview_dimension(painter, ctx, doc, angular_3point(arc_point(v, e1, e2, c), v, e1, e2), stroke.color);
    return;
  }
  if (const auto& a = ctx.angular_arc) {
    marker(painter, project(a->centre), stroke.color, 4.0f);
    painter.line(project(a->centre), project(a->start), stroke);
    painter.line(project(a->centre), project(a->end), stroke);
    paint_preview_dimension(painter, ctx, doc,
                            angular_3point(arc_point(a->centre, a->start, a->end, c), a->centre, a->start, a->end),
                            stroke.color);
    return;
  }
  if (ctx.angular_three_point) {
    if (!ctx.first_point) return;
    const Vec2 v = *ctx.first_point;
    marker(painter, project(v), stroke.color, 4.0f);
    if (!ctx.second_point) {
      painter.line(project(v), project(c), stroke);
      return;
    }
    const Vec2 p2 = *ctx.second_point;
    marker(painter, project(p2), stroke.color, 4.0f);
    painter.line(project(v), project(p2), stroke);
    painter.line(project(v), project(c), stroke);
    const double m = folded_bisector(angle_of(p2 - v), angle_of(c - v));
    const double r = 1.2 * (dist(v, c) + dist(v, p2)) / 2.0;
    paint_preview_dimension(painter, ctx, doc, angular_3point(v + Vec2{r * std::cos(m), r * std::sin(m)}, v, p2, c),
                            stroke.color);
    return;
  }
  if (const auto& f = ctx.angular_first_line) {
    painter.line(project(f->first), project(f->second), stroke);
    return;
  }
  if (ctx.first_point && ctx.second_point && ctx.picked_radius > 1e-9) {
    const Vec2 o = *ctx.first_point, p2 = *ctx.second_point;
    const double r = ctx.picked_radius;
    const Vec2 q = o + (c - o) * (r / std::max(dist(c, o), 1e-9));
    const double m = folded_bisector(angle_of(p2 - o), angle_of(q - o));
    paint_preview_dimension(painter, ctx, doc, angular_3point(o + Vec2{1.2 * r * std::cos(m), 1.2 * r * std::sin(m)}, o, p2, q),
                            stroke.color);
  }
}

void arc_length(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
                const core::document::Document* doc) {
  const auto& a = ctx.arc_length_arc;
  if (!a) return;
  const Vec2 o = a->centre;
  marker(painter, project(o), stroke.color, 4.0f);
  const double a1 = angle_of(a->start - o), s = turn(angle_of(a->end - o) - a1);
  const double m = s <= 1e-9 ? a1 + kPi : a1 + s / 2.0;
  const double r = std::max(dist(o, ctx.cursor), 1e-6);
  ent::Dimension d = temporary(ent::DimensionKind::ArcLength);
  d.dim_line_point = o + Vec2{r * std::cos(m), r * std::sin(m)};
  d.set_text_midpoint(d.dim_line_point);
  d.ext1 = a->start;
  d.ext2 = a->end;
  d.third = o;
  paint_preview_dimension(painter, ctx, doc, std::move(d), stroke.color);
}

void ordinate(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
              const core::document::Document* doc) {
  if (!ctx.first_point) return;
  const Vec2 f = *ctx.first_point, c = ctx.cursor;
  marker(painter, project(f), stroke.color, 4.0f);
  ent::Dimension d = temporary(ent::DimensionKind::Ordinate);
  d.ordinate_x = std::abs(c.y - f.y) > std::abs(c.x - f.x);
  d.dim_line_point = f;
  d.set_text_midpoint(c);
  d.ext1 = c;
  paint_preview_dimension(painter, ctx, doc, std::move(d), stroke.color);
}

void jogged(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
            const core::document::Document* doc) {
  if (!ctx.circle_picked || !ctx.first_point || !(ctx.picked_radius > 1e-9)) return;
  const Vec2 o = *ctx.first_point, c = ctx.cursor;
  const double r = ctx.picked_radius;
  marker(painter, project(o), stroke.color);
  if (!ctx.jog_center_point) {
    painter.line(project(o), project(c), stroke);
    return;
  }
  const Vec2 j = *ctx.jog_center_point;
  marker(painter, project(j), stroke.color);
  const Vec2 w = ctx.jog_dim_line_point ? *ctx.jog_dim_line_point : c;
  const Vec2 g = ctx.jog_dim_line_point ? c : Vec2{0, 0};
  ent::Dimension d = temporary(ent::DimensionKind::Radial);
  d.jogged = true;
  d.dim_line_point = o;
  d.set_text_midpoint(w);
  d.ext1 = o + (w - o) * (r / std::max(dist(w, o), 1e-9));
  d.ext2 = g;
  d.third = o;
  d.jog_center = j;
  d.jog_angle = kPi / 4.0;
  paint_preview_dimension(painter, ctx, doc, std::move(d), stroke.color);
}

}  // namespace

void draw_preview_arrow(Painter& painter, Vec2f tip, Vec2f toward, Stroke stroke) {
  const float dx = toward.x - tip.x, dy = toward.y - tip.y, l = std::hypot(dx, dy);
  if (l < 1e-10f) return;
  const Vec2f u{dx / l, dy / l};
  const Vec2f base{tip.x + 10.0f * u.x, tip.y + 10.0f * u.y}, h{-4.0f * u.y, 4.0f * u.x};
  painter.line(tip, {base.x + h.x, base.y + h.y}, stroke);
  painter.line(tip, {base.x - h.x, base.y - h.y}, stroke);
  painter.line({base.x + h.x, base.y + h.y}, {base.x - h.x, base.y - h.y}, stroke);
}

void draw_dimension_preview(Painter& painter, const PreviewContext& ctx, Projector project, Stroke stroke,
                            const core::document::Document* doc) {
  switch (ctx.mode) {
    case ViewportMode::DrawDimLinear:
    case ViewportMode::DrawDimAligned:
      linear_or_aligned(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimRadius:
    case ViewportMode::DrawDimDiameter:
      radius_or_diameter(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimBaseline:
    case ViewportMode::DrawDimContinue:
      chain(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimAngular:
      angular(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimArcLength:
      arc_length(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimOrdinate:
      ordinate(painter, ctx, project, stroke, doc);
      return;
    case ViewportMode::DrawDimJogged:
      jogged(painter, ctx, project, stroke, doc);
      return;
    default:
      return;
  }
}

}  // namespace orvo::ui::viewport::paint
