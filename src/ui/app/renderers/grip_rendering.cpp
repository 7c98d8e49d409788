#include <orvo/ui/app/renderers/grip_rendering.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <array>
#include <cmath>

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

void draw_entity_grips(Painter& painter, const ent::Entity& e, const GripPaneInput& in) {
  if (!in.view) return;
  const ViewProjector project(*in.view, in.screen_centre);
  const GripPalette palette = GripPalette::for_tone(in.dark);
  const float s = in.grip_size;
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
