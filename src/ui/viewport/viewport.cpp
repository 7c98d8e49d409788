#include <orvo/ui/viewport/viewport.hpp>

#include <orvo/core/document/render_cache.hpp>
#include <orvo/ui/app/renderers/dimension_painter.hpp>
#include <orvo/ui/app/renderers/text_entities.hpp>
#include <orvo/ui/app/renderers/text_painter.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/theme/theme_colors.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvo::ui::viewport {
namespace {

Rgba8 unpack(std::uint32_t c) {
  return Rgba8{std::uint8_t(c & 0xFF), std::uint8_t((c >> 8) & 0xFF), std::uint8_t((c >> 16) & 0xFF), 255};
}

// Colour 7 is white on a dark canvas and black on a light one.
Rgba8 contrast(Rgba8 c, Rgba8 background) {
  const bool white = c.r == 255 && c.g == 255 && c.b == 255;
  const int bg = (background.r + background.g + background.b) / 3;
  if (white && bg > 160) return Rgba8{0, 0, 0, 255};
  return c;
}

// Through the render cache: its records are in draw order and carry the resolved colour, and its
// grid gives only what a plan view can show.
std::uint64_t paint_cached(core::paint::Painter& painter, const core::document::Document& doc,
                           const core::document::ViewState& view, RectF area, const core::paint::ScreenMap& to_screen,
                           Rgba8 background);


}  // namespace

bool paint_text_entity(core::paint::Painter& painter, const core::document::Document& doc,
                       const cad::entities::Entity& e, const core::document::ViewState& view, RectF area, Rgba8 colour,
                       bool selected, const std::optional<app::renderers::TextDrag>& drag) {
  namespace ent = cad::entities;
  namespace r = app::renderers;
  const kit::Vec2f centre{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
  if (const auto* t = ent::entity_cast<ent::Text>(e)) {
    r::TextPaintInput in;
    in.view = &view;
    in.screen_centre = centre;
    in.colour = colour;
    in.highlighted = selected;
    in.style = doc.text_styles.get(t->style);
    r::draw_text_screen(painter, *t, in, drag);
    return true;
  }
  if (const auto* m = ent::entity_cast<ent::MText>(e)) {
    const r::MTextPassContext ctx{&view, centre, selected};
    if (drag) {
      r::draw_entity_screen(painter, r::mtext_with_drag(*m, *drag), ctx, colour, false);
    } else {
      r::draw_entity_screen(painter, *m, ctx, colour, false);
    }
    return true;
  }
  if (const auto* d = ent::entity_cast<ent::Dimension>(e); d && (d->block_name.empty() || !doc.block(d->block_name))) {
    const core::document::DimensionStyle* style = doc.dimension_styles.get(d->style_name);
    const core::document::DimensionStyle standard("Standard");
    r::DimensionPaintInput in;
    in.view = &view;
    in.screen_centre = centre;
    in.colour = colour;
    in.width = selected ? 2.0f : 1.0f;
    r::draw_dimension_screen(painter, *d, style ? *style : standard, in);
    return true;
  }
  return false;
}

void Viewport::zoom_to_rect(float min_x, float min_y, float max_x, float max_y, float width, float height) {
  if (previous_views.size() >= kPreviousViewLimit) previous_views.pop_front();
  previous_views.push_back(view);
  view.zoom_to_rect(min_x, min_y, max_x, max_y, width, height);
}

bool is_plan_view(const core::document::ViewState& view) {
  return view.azimuth == -std::numbers::pi / 2 && view.elevation == std::numbers::pi / 2;
}

core::paint::ScreenMap view_screen_map(const core::document::ViewState& view, RectF area) {
  const double cx = (double(area.min.x) + double(area.max.x)) * 0.5;
  const double cy = (double(area.min.y) + double(area.max.y)) * 0.5;
  const double z = std::max<double>(view.zoom, 1e-9);
  // Orthographic: screen x along the camera's right vector, screen y down its up vector, turned
  // by the twist about the view direction the way the world mesh shader turns them (right' =
  // right cos t - up sin t, up' = right sin t + up cos t), so text and line work stay together.
  const bool plan = is_plan_view(view);
  kit::Vec3 r{1, 0, 0}, u{0, 1, 0};
  if (!plan) {
    r = view.right;
    u = view.up;
  }
  const double ct = std::cos(double(view.twist)), st = std::sin(double(view.twist));
  const kit::Vec3 rx{ct * r.x - st * u.x, ct * r.y - st * u.y, ct * r.z - st * u.z};
  const kit::Vec3 uy{st * r.x + ct * u.x, st * r.y + ct * u.y, st * r.z + ct * u.z};
  const double cz = plan ? 0.0 : view.plane_height;
  const double ox = rx.x * view.center.x + rx.y * view.center.y + rx.z * cz;
  const double oy = uy.x * view.center.x + uy.y * view.center.y + uy.z * cz;
  return core::paint::ScreenMap(core::paint::ScreenMap::Matrix{z * rx.x, z * rx.y, z * rx.z, cx - z * ox,     //
                                                               -z * uy.x, -z * uy.y, -z * uy.z, cy + z * oy,  //
                                                               0, 0, 1, 0,                                    //
                                                               0, 0, 0, 1});
}

kit::Vec2 screen_to_world(const core::document::ViewState& view, RectF area, kit::Vec2f screen) {
  // The inverse of the projection everything is drawn with, twist and 3D views included.
  core::document::ViewState v = view;
  v.zoom = std::max(v.zoom, 1e-9f);
  return input::screen_to_world(v, screen, {(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f});
}

Rgba8 canvas_color(bool dark) {
  return (dark ? theme::dark_theme_colors() : theme::light_theme_colors())[1].to_rgba8();
}

std::uint64_t paint_model_space(core::paint::Painter& painter, const core::document::Document& doc, RectF area,
                                Rgba8 background) {
  return paint_model_space(painter, doc, doc.view, area, background);
}

std::uint64_t paint_model_space(core::paint::Painter& painter, const core::document::Document& doc,
                                const core::document::ViewState& view, RectF area, Rgba8 background) {
  painter.rect(area, background, core::paint::Stroke{0.0f, background});
  return paint_model_entities(painter, doc, view, area, background);
}

std::uint64_t paint_model_entities(core::paint::Painter& painter, const core::document::Document& doc,
                                   const core::document::ViewState& view, RectF area, Rgba8 background) {
  const core::paint::ClipScope clip(painter, area);
  const core::paint::ScreenMap to_screen = view_screen_map(view, area);
  if (doc.render_cache_valid()) return paint_cached(painter, doc, view, area, to_screen, background);

  // Draw order: the document's order numbers, then id.
  std::vector<std::pair<std::uint64_t, const cad::entities::Entity*>> order;
  order.reserve(doc.entities().size());
  for (const auto& [id, e] : doc.entities()) {
    if (e == nullptr || e->properties().paper_space || !e->properties().visible || doc.editing_entity == id) continue;
    order.emplace_back(doc.draw_order_of(id).value_or(~std::uint64_t{0}), e.get());
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->id() < b.second->id();
  });
  std::uint64_t drawn = 0;
  std::int64_t sequence = 0;
  for (const auto& [ord, e] : order) {
    const core::document::RenderCacheEntry rec = core::document::build_render_cache_entry(*e, doc.layers, sequence++);
    if (rec.hidden) continue;
    const bool selected = doc.selection.contains(e->id());
    e->draw(painter, to_screen, contrast(unpack(rec.color), background), selected);
    ++drawn;
  }
  return drawn;
}

std::uint64_t paint_model_text(core::paint::Painter& painter, const core::document::Document& doc,
                               const core::document::ViewState& view, RectF area, Rgba8 background) {
  if (!doc.render_cache_valid()) return 0;
  const core::paint::ClipScope clip(painter, area);
  const core::paint::ScreenMap to_screen = view_screen_map(view, area);
  std::uint64_t drawn = 0;
  for (const core::document::RenderCacheEntry& rec : doc.render_cache()) {
    if (rec.hidden || rec.paper_space) continue;
    // Text, which the mesh does not carry (also the texts of tables and dimensions, drawn whole
    // over their mesh lines), and the selection's highlight over the mesh.
    const bool selected = doc.selection.contains(rec.entity_id);
    using core::document::RenderKind;
    const bool carries_text = rec.shape_kind == RenderKind::Text || rec.shape_kind == RenderKind::MText ||
                              rec.shape_kind == RenderKind::Table || rec.shape_kind == RenderKind::Dimension;
    if (!selected && !carries_text) continue;
    const cad::entities::Entity* e = doc.entity(rec.entity_id);
    if (e == nullptr || !e->properties().visible) continue;
    if (!paint_text_entity(painter, doc, *e, view, area, selected ? Rgba8{0, 150, 255, 255} : contrast(unpack(rec.color), background), selected)) {
      e->draw(painter, to_screen, contrast(unpack(rec.color), background), selected);
    }
    ++drawn;
  }
  return drawn;
}

namespace {

std::uint64_t paint_cached(core::paint::Painter& painter, const core::document::Document& doc,
                           const core::document::ViewState& view, RectF area, const core::paint::ScreenMap& to_screen,
                           Rgba8 background) {
  const auto& cache = doc.render_cache();
  std::vector<std::uint32_t> positions;
  const auto& grid = doc.spatial_grid();
  if (grid && is_plan_view(view) && view.twist == 0.0f) {
    const kit::Vec2 a = screen_to_world(view, area, area.min);
    const kit::Vec2 b = screen_to_world(view, area, area.max);
    positions = grid->query({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
  } else {
    positions.resize(cache.size());
    for (std::uint32_t i = 0; i < positions.size(); ++i) positions[i] = i;
  }
  std::uint64_t drawn = 0;
  for (const std::uint32_t pos : positions) {
    if (pos >= cache.size()) continue;
    const core::document::RenderCacheEntry& rec = cache[pos];
    if (rec.hidden || rec.paper_space) continue;
    const cad::entities::Entity* e = doc.entity(rec.entity_id);
    const bool selected = doc.selection.contains(rec.entity_id);
    if (e == nullptr || !e->properties().visible) continue;
    if (!paint_text_entity(painter, doc, *e, view, area, selected ? Rgba8{0, 150, 255, 255} : contrast(unpack(rec.color), background), selected)) {
      e->draw(painter, to_screen, contrast(unpack(rec.color), background), selected);
    }
    ++drawn;
  }
  return drawn;
}

}  // namespace

}  // namespace orvo::ui::viewport
