#include <orvo/ui/app/renderers/grip_rendering.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace paint = core::paint;

struct StateColours {
  Rgba8 fill, stroke;
};

StateColours colours_of(const GripPalette& p, GripState s) {
  switch (s) {
    case GripState::Hover: return {p.hover_fill, p.hover_stroke};
    case GripState::Hot: return {p.hot_fill, p.hot_stroke};
    case GripState::Cold: break;
  }
  return {p.cold_fill, p.cold_stroke};
}

float round_half_away(float v) { return std::round(v); }

GripState state_of(const GripPaneInput& in, ent::EntityId id, std::size_t index) {
  if (in.dragged && in.dragged->first == id && in.dragged->second == index) return GripState::Hot;
  if (in.hovered && in.hovered->first == id && in.hovered->second == index) return GripState::Hover;
  return GripState::Cold;
}

}  // namespace

GripPalette GripPalette::for_tone(bool dark) {
  GripPalette p;
  if (!dark) {
    p.triangle_stroke = {220, 150, 0, 255};
    p.triangle_fill = {255, 200, 80, 255};
    p.linear_stroke = {0, 160, 80, 255};
    p.linear_fill = {80, 220, 130, 255};
    p.xy_stroke = {160, 60, 220, 255};
    p.xy_fill = {200, 150, 255, 255};
    p.flip_stroke = {0, 160, 160, 255};
    p.flip_fill = {120, 210, 210, 255};
    p.rotation_stroke = {220, 140, 0, 255};
    p.rotation_fill = {255, 200, 120, 255};
  }
  return p;
}

void paint_grip(Painter& painter, float x, float y, std::uint8_t kind, const GripPalette& palette, GripState state, float s) {
  if (kind == 6) {
    const std::array<kit::Vec2f, 3> tri{kit::Vec2f{x - s, y - s / 2}, kit::Vec2f{x + s, y - s / 2}, kit::Vec2f{x, y + s}};
    const StateColours c = state == GripState::Cold ? StateColours{palette.triangle_fill, palette.triangle_stroke}
                                                    : colours_of(palette, state);
    const float w = c.stroke == Rgba8{0, 0, 0, 0} ? 0.0f : state == GripState::Cold ? 1.5f : 2.0f;
    painter.path(tri, true, c.fill, paint::Stroke{w, c.stroke});
    return;
  }
  const float h = std::round(2.0f * s) / 2.0f;
  const float cx = round_half_away(x), cy = round_half_away(y);
  const StateColours c = colours_of(palette, state);
  const paint::RectF r{{cx - h, cy - h}, {cx + h, cy + h}};
  painter.rect(r, c.fill, paint::Stroke{0.0f, c.fill});
  painter.rect(r, Rgba8::clear(), paint::Stroke{state == GripState::Hover ? 1.5f : 1.0f, c.stroke});
}

void paint_cross_diamond_grip(Painter& painter, kit::Vec2f at, bool hovered, const GripPalette& palette) {
  const float e = hovered ? 8.0f : 6.0f, w = hovered ? 2.5f : 1.5f;
  const StateColours c = hovered ? colours_of(palette, GripState::Hover) : colours_of(palette, GripState::Cold);
  painter.line({at.x - e, at.y}, {at.x + e, at.y}, paint::Stroke{w, c.stroke});
  painter.line({at.x, at.y - e}, {at.x, at.y + e}, paint::Stroke{w, c.stroke});
  const std::array<kit::Vec2f, 4> diamond{kit::Vec2f{at.x, at.y - 3}, kit::Vec2f{at.x + 3, at.y}, kit::Vec2f{at.x, at.y + 3},
                                          kit::Vec2f{at.x - 3, at.y}};
  painter.path(diamond, true, c.fill, paint::Stroke{1.0f, c.stroke});
}

std::optional<kit::Vec2f> spline_toggle_grip_position(const GripPaneInput& in, const ent::Entity& e) {
  const auto* sp = ent::entity_cast<ent::Spline>(e);
  if (!sp || !in.view) return std::nullopt;
  const bool fit_mode = !sp->control_vertex_mode && sp->fit_points.size() >= 2;
  const ent::Point2* first = fit_mode ? &sp->fit_points.front() : sp->control_points.empty() ? nullptr : &sp->control_points.front();
  if (!first) return std::nullopt;
  const kit::Vec2f p = world_to_screen_at(*in.view, in.screen_centre, first->x, first->y);
  return kit::Vec2f{p.x + 3.2f * in.grip_size, p.y};
}

namespace {

// Dashes of 6 px with gaps of 4 px along a screen polyline, the phase running on across corners.
void dashed_frame(Painter& painter, const std::vector<kit::Vec2f>& pts, paint::Stroke stroke) {
  float phase = 0.0f;  // distance into the current 10 px period
  for (std::size_t i = 1; i < pts.size(); ++i) {
    const kit::Vec2f a = pts[i - 1], b = pts[i];
    const float l = std::hypot(b.x - a.x, b.y - a.y);
    if (l <= 0.0f) continue;
    const kit::Vec2f u{(b.x - a.x) / l, (b.y - a.y) / l};
    float t = 0.0f;
    while (t < l) {
      const float in_period = std::fmod(phase + t, 10.0f);
      const float step = in_period < 6.0f ? std::min(6.0f - in_period, l - t) : std::min(10.0f - in_period, l - t);
      if (in_period < 6.0f) painter.line({a.x + u.x * t, a.y + u.y * t}, {a.x + u.x * (t + step), a.y + u.y * (t + step)}, stroke);
      t += step;
    }
    phase = std::fmod(phase + l, 10.0f);
  }
}

void draw_spline_grips(Painter& painter, const ent::Spline& sp, const GripPaneInput& in, const GripPalette& palette,
                       const ViewProjector& project, Rgba8 frame_colour, Rgba8 marker_colour) {
  const float s = in.grip_size;
  const bool fit_mode = !sp.control_vertex_mode && sp.fit_points.size() >= 2;
  if (fit_mode) {
    for (std::size_t i = 0; i < sp.fit_points.size(); ++i) {
      const GripState st = state_of(in, sp.id(), i);
      const kit::Vec2f p = project.project(sp.fit_points[i]);
      const float h = std::round(2.0f * s) / 2.0f;
      const kit::Vec2f c{std::round(p.x), std::round(p.y)};
      const StateColours col = colours_of(palette, st);
      const paint::RectF r{{c.x - h, c.y - h}, {c.x + h, c.y + h}};
      painter.rect(r, col.fill, paint::Stroke{0.0f, col.fill});
      painter.rect(r, Rgba8::clear(), paint::Stroke{st == GripState::Hover ? 1.5f : 1.0f, col.stroke});
    }
  } else {
    const std::size_t n = sp.control_points.size();
    std::vector<kit::Vec2f> frame;
    for (const ent::Point2& q : sp.control_points) frame.push_back(project.project(q));
    if (sp.closed && n != 2 && n > 0) frame.push_back(frame.front());
    dashed_frame(painter, frame, paint::Stroke{1.0f, frame_colour});
    if (n >= 2) {
      const float t = std::max(0.7f * s, 2.5f);
      const paint::Stroke cross{1.2f, marker_colour};
      const auto mid_cross = [&](const ent::Point2& a, const ent::Point2& b) {
        const kit::Vec2f m = project.project((a + b) * 0.5);
        painter.line({m.x - t, m.y}, {m.x + t, m.y}, cross);
        painter.line({m.x, m.y - t}, {m.x, m.y + t}, cross);
      };
      for (std::size_t i = 1; i < n; ++i) mid_cross(sp.control_points[i - 1], sp.control_points[i]);
      if (sp.closed && n >= 3) mid_cross(sp.control_points[n - 1], sp.control_points[0]);
    }
    const float r = std::max(0.55f * s, 2.2f);
    for (std::size_t i = 0; i < n; ++i) {
      const GripState st = state_of(in, sp.id(), i);
      const StateColours col = st == GripState::Cold ? StateColours{{52, 130, 232, 255}, {170, 208, 255, 255}} : colours_of(palette, st);
      painter.circle(frame[i], r, col.fill, paint::Stroke{st == GripState::Hover ? 1.5f : 1.25f, col.stroke});
    }
  }
  if (const std::optional<kit::Vec2f> at = spline_toggle_grip_position(in, sp)) {
    const float r = 0.9f * s;
    const std::array<kit::Vec2f, 3> tri{kit::Vec2f{at->x - r, at->y - r / 2}, kit::Vec2f{at->x + r, at->y - r / 2},
                                        kit::Vec2f{at->x, at->y + r}};
    const bool hot = in.hovered && in.hovered->first == sp.id() && in.hovered->second == kSplineToggleGrip;
    const bool near = in.pointer && std::hypot(in.pointer->x - at->x, in.pointer->y - at->y) <= 1.6f * s;
    const StateColours col = hot || near ? colours_of(palette, GripState::Hover) : colours_of(palette, GripState::Cold);
    painter.path(tri, true, col.fill, paint::Stroke{hot || near ? 1.5f : 1.0f, col.stroke});
  }
}

// A filled arrow head with its apex at `tip`, pointing along u, `back` pixels long and as wide on
// either side.
void arrow_head(Painter& painter, kit::Vec2f tip, kit::Vec2f u, float back, Rgba8 colour) {
  const kit::Vec2f base{tip.x - u.x * back, tip.y - u.y * back}, n{-u.y, u.x};
  const std::array<kit::Vec2f, 3> tri{tip, kit::Vec2f{base.x + n.x * back, base.y + n.y * back},
                                      kit::Vec2f{base.x - n.x * back, base.y - n.y * back}};
  painter.path(tri, true, colour, paint::Stroke{0.0f, Rgba8::clear()});
}

void linear_arrow(Painter& painter, kit::Vec2f p, double a, bool hovered, const GripPalette& pal) {
  const float half = hovered ? 4.0f : 3.0f, len = hovered ? 16.0f : 12.0f, side = hovered ? 7.0f : 5.0f;
  const Rgba8 stroke = hovered ? pal.hover_stroke : pal.linear_stroke;
  painter.rect({{p.x - half, p.y - half}, {p.x + half, p.y + half}}, hovered ? pal.hover_fill : pal.linear_fill,
               paint::Stroke{hovered ? 2.0f : 1.0f, stroke});
  const kit::Vec2f u{static_cast<float>(std::cos(a)), static_cast<float>(-std::sin(a))};
  const kit::Vec2f tip{p.x + u.x * len, p.y + u.y * len};
  painter.line(p, tip, paint::Stroke{hovered ? 3.0f : 2.0f, stroke});
  const auto corner = [&](double b) {
    return kit::Vec2f{tip.x - side * static_cast<float>(std::cos(b)), tip.y + side * static_cast<float>(std::sin(b))};
  };
  const std::array<kit::Vec2f, 3> head{tip, corner(a - 0.5), corner(a + 0.5)};
  painter.path(head, true, stroke, paint::Stroke{0.0f, Rgba8::clear()});
}

void flip_glyph(Painter& painter, kit::Vec2f p, double rotation, bool hovered, const GripPalette& pal) {
  const float k = hovered ? 6.0f : 4.0f, m = hovered ? 14.0f : 10.0f, w = hovered ? 3.0f : 2.0f, h = hovered ? 6.0f : 4.0f;
  const Rgba8 stroke = hovered ? pal.hover_stroke : pal.flip_stroke;
  const std::array<kit::Vec2f, 4> diamond{kit::Vec2f{p.x + k, p.y}, kit::Vec2f{p.x, p.y - k}, kit::Vec2f{p.x - k, p.y},
                                          kit::Vec2f{p.x, p.y + k}};
  painter.path(diamond, true, hovered ? pal.hover_fill : pal.flip_fill, paint::Stroke{hovered ? 2.0f : 1.0f, stroke});
  const kit::Vec2f v{static_cast<float>(std::cos(rotation)), static_cast<float>(-std::sin(rotation))};
  for (const float sign : {-1.0f, 1.0f}) {
    const kit::Vec2f u{v.x * sign, v.y * sign};
    const kit::Vec2f end{p.x + u.x * m, p.y + u.y * m};
    painter.line(p, end, paint::Stroke{w, stroke});
    arrow_head(painter, end, u, h, stroke);
  }
}

void rotation_glyph(Painter& painter, kit::Vec2f p, bool hovered, const GripPalette& pal) {
  const Rgba8 stroke = hovered ? pal.hover_stroke : pal.rotation_stroke;
  painter.circle(p, hovered ? 6.0f : 4.0f, hovered ? pal.hover_fill : pal.rotation_fill,
                 paint::Stroke{hovered ? 2.0f : 1.0f, stroke});
  const float r = hovered ? 12.0f : 8.0f;
  const int segments = hovered ? 20 : 16;
  const double from = -std::numbers::pi / 4.0, to = 5.0 * std::numbers::pi / 4.0;
  kit::Vec2f prev{};
  for (int i = 0; i <= segments; ++i) {
    const double t = from + (to - from) * i / segments;
    const kit::Vec2f q{p.x + r * static_cast<float>(std::cos(t)), p.y - r * static_cast<float>(std::sin(t))};
    if (i > 0) painter.line(prev, q, paint::Stroke{hovered ? 2.5f : 1.5f, stroke});
    prev = q;
  }
  const std::array<kit::Vec2f, 3> head =
      hovered ? std::array<kit::Vec2f, 3>{prev, kit::Vec2f{prev.x - 4.7977486f, prev.y - 1.407696f},
                                          kit::Vec2f{prev.x - 1.4076993f, prev.y - 4.7977476f}}
              : std::array<kit::Vec2f, 3>{prev, kit::Vec2f{prev.x - 3.358424f, prev.y - 0.9853872f},
                                          kit::Vec2f{prev.x - 0.9853895f, prev.y - 3.3584235f}};
  painter.path(head, true, stroke, paint::Stroke{0.0f, Rgba8::clear()});
}

// Block reference grips: plain squares for the insertion point and the attributes, and a glyph
// per dynamic parameter kind telling what dragging it does.
void draw_insert_grips(Painter& painter, const ent::Insert& ins, const GripPaneInput& in, const GripPalette& pal,
                       const ViewProjector& project) {
  const std::vector<ent::SnapPoint> grips = ins.grip_points();
  const double rotation = ins.rotation * std::numbers::pi / 180.0;
  // Directions of the linear grips, in list order: the parameter's base-to-end angle, turned
  // round for the grip at the base end.
  std::vector<double> linear_angles;
  if (ins.dynamic_block) {
    const auto params = ent::linear_parameters(ins.dynamic_block->parameters);
    for (const auto& [index, grip] : ent::dynamic_block_grips(*ins.dynamic_block, ins.visibility_state)) {
      double a = 0.0;
      if (index < params.size()) {
        const ent::DynamicParameter& par = *params[index];
        a = std::atan2(par.end_point.y - par.base_point.y, par.end_point.x - par.base_point.x);
        if (grip->position.distance(par.base_point) < grip->position.distance(par.end_point)) a += std::numbers::pi;
      }
      linear_angles.push_back(a);
    }
  }
  std::size_t linear = 0;
  for (std::size_t i = 0; i < grips.size(); ++i) {
    const kit::Vec2f p = project.project(grips[i].x, grips[i].y);
    const bool hovered = in.hovered && in.hovered->first == ins.id() && in.hovered->second == i;
    switch (grips[i].kind) {
      case ent::SnapPointKind::Perpendicular:
        paint_grip(painter, p.x, p.y, 6, pal, hovered ? GripState::Hover : GripState::Cold, in.grip_size);
        break;
      case ent::SnapPointKind::Midpoint:
        linear_arrow(painter, p, (linear < linear_angles.size() ? linear_angles[linear] : 0.0) + rotation, hovered, pal);
        ++linear;
        break;
      case ent::SnapPointKind::Quadrant: {
        const float half = hovered ? 6.0f : 4.0f;
        painter.rect({{p.x - half, p.y - half}, {p.x + half, p.y + half}}, hovered ? pal.hover_fill : pal.xy_fill,
                     paint::Stroke{hovered ? 2.0f : 1.0f, hovered ? pal.hover_stroke : pal.xy_stroke});
        break;
      }
      case ent::SnapPointKind::Tangent: flip_glyph(painter, p, rotation, hovered, pal); break;
      case ent::SnapPointKind::Node: rotation_glyph(painter, p, hovered, pal); break;
      case ent::SnapPointKind::Center: paint_cross_diamond_grip(painter, p, hovered, pal); break;
      default:
        paint_grip(painter, p.x, p.y, static_cast<std::uint8_t>(grips[i].kind), pal, state_of(in, ins.id(), i), in.grip_size);
        break;
    }
  }
}

}  // namespace

void draw_entity_grips(Painter& painter, const ent::Entity& e, const GripPaneInput& in) {
  if (!in.view) return;
  const ViewProjector project(*in.view, in.screen_centre);
  const GripPalette palette = GripPalette::for_tone(in.dark);
  const float s = in.grip_size;
  if (const auto* ins = ent::entity_cast<ent::Insert>(e)) {
    draw_insert_grips(painter, *ins, in, palette, project);
    return;
  }
  const std::vector<ent::SnapPoint> grips = e.grip_points();
  if (ent::entity_cast<ent::Dimension>(e)) {
    for (std::size_t i = 0; i < grips.size(); ++i) {
      if (static_cast<std::uint8_t>(grips[i].kind) == 255) break;
      const GripState st = state_of(in, e.id(), i);
      const kit::Vec2f p = st == GripState::Hot ? project.project(in.drag_point) : project.project(grips[i].x, grips[i].y);
      paint_grip(painter, p.x, p.y, static_cast<std::uint8_t>(grips[i].kind), palette, st, s);
      if (i == 2) {
        const paint::Stroke white{1.0f, Rgba8{255, 255, 255, 255}};
        painter.line({p.x - 3, p.y}, {p.x + 3, p.y}, white);
        painter.line({p.x, p.y - 3}, {p.x, p.y + 3}, white);
      }
    }
    return;
  }
  if (const auto* sp = ent::entity_cast<ent::Spline>(e)) {
    draw_spline_grips(painter, *sp, in, palette, project, in.dark ? Rgba8{168, 108, 78, 255} : Rgba8{150, 92, 62, 255},
                      in.dark ? Rgba8{190, 198, 120, 255} : Rgba8{120, 130, 70, 255});
    return;
  }
  const auto* poly = ent::entity_cast<ent::Polyline>(e);
  const std::size_t n = poly ? poly->vertices.size() : 0;
  const std::size_t mid_end = poly ? (poly->closed ? 2 * n : (n > 0 ? 2 * n - 1 : 0)) : 0;
  for (std::size_t i = 0; i < grips.size(); ++i) {
    const GripState st = state_of(in, e.id(), i);
    const kit::Vec2f p = project.project(grips[i].x, grips[i].y);
    if (poly && n >= 2 && i >= n && i < mid_end) {
      // A bar along the segment at its midpoint grip.
      const std::size_t k = i - n;
      const auto& a = poly->vertices[k];
      const auto& b = poly->vertices[(k + 1) % n];
      const kit::Vec2f pa = project.project(a.x, a.y), pb = project.project(b.x, b.y);
      const float dx = pb.x - pa.x, dy = pb.y - pa.y, l = std::hypot(dx, dy);
      const kit::Vec2f d = l < 0.001f ? kit::Vec2f{1, 0} : kit::Vec2f{dx / l, dy / l};
      const kit::Vec2f nn{-d.y, d.x};
      const kit::Vec2f c{std::round(p.x), std::round(p.y)};
      const float len = 1.15f * s, w = std::max(0.4f * s, 1.5f);
      const std::array<kit::Vec2f, 4> bar{kit::Vec2f{c.x - len * d.x - w * nn.x, c.y - len * d.y - w * nn.y},
                                          kit::Vec2f{c.x + len * d.x - w * nn.x, c.y + len * d.y - w * nn.y},
                                          kit::Vec2f{c.x + len * d.x + w * nn.x, c.y + len * d.y + w * nn.y},
                                          kit::Vec2f{c.x - len * d.x + w * nn.x, c.y - len * d.y + w * nn.y}};
      const StateColours col = colours_of(palette, st);
      painter.path(bar, true, col.fill, paint::Stroke{st == GripState::Hover ? 1.5f : 1.0f, col.stroke});
      continue;
    }
    paint_grip(painter, p.x, p.y, static_cast<std::uint8_t>(grips[i].kind), palette, st, s);
  }
}

}  // namespace orvo::ui::app::renderers
