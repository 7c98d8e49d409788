#include <orvo/ui/viewport/paint/screen_entities.hpp>

#include <orvo/ui/app/renderers/screen_annotations.hpp>
#include <orvo/ui/app/renderers/selection_grips.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/viewport/blocks/insert_renderer.hpp>
#include <orvo/ui/viewport/paint/hover_highlight.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <variant>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using core::document::RenderCacheEntry;
using core::document::RenderKind;

namespace {

constexpr Rgba8 kSelected{100, 200, 255, 255};

enum class ListKind : std::uint8_t { None, Text, Block, Special };

ListKind list_of(RenderKind k) {
  switch (k) {
    case RenderKind::Text:
    case RenderKind::MText:
    case RenderKind::MLeader:
      return ListKind::Text;
    case RenderKind::Insert:
    case RenderKind::Table:
    case RenderKind::Dimension:
      return ListKind::Block;
    case RenderKind::Other:
      return ListKind::Special;
    case RenderKind::Line:
    case RenderKind::Polyline:
    case RenderKind::Circle:
    case RenderKind::Arc:
    case RenderKind::Hatch:
    case RenderKind::Point:
    case RenderKind::Solid:
    case RenderKind::Ellipse:
    case RenderKind::Spline:
    case RenderKind::Leader:
      return ListKind::None;
  }
  return ListKind::None;
}

Rgba8 unpack(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>((c >> 24) & 0xFF)};
}

// Whether a block (nested blocks and dimension graphics included) holds any text, memoised for
// the pass: over the world mesh a reference without texts or attributes has nothing to add.
bool plan_view(const core::document::ViewState& v) {
  return v.azimuth == -std::numbers::pi / 2 && v.elevation == std::numbers::pi / 2;
}

}  // namespace

core::paint::ScreenMap screen_map_of(const core::document::ViewState& v, kit::Vec2f origin) {
  const bool twisted = !(v.twist == 0.0f);
  const double c = twisted ? std::cos(static_cast<double>(v.twist)) : 1.0;
  const double s = twisted ? std::sin(static_cast<double>(v.twist)) : 0.0;
  kit::Vec3 right{c, -s, 0}, up{s, c, 0};
  if (!plan_view(v)) {
    right = twisted ? v.right * c - v.up * s : v.right;
    up = twisted ? v.right * s + v.up * c : v.up;
  }
  const double z = static_cast<double>(v.zoom);
  const kit::Vec3 centre{v.center.x, v.center.y, plan_view(v) ? 0.0 : v.plane_height};
  const double rc = right.x * centre.x + right.y * centre.y + right.z * centre.z;
  const double uc = up.x * centre.x + up.y * centre.y + up.z * centre.z;
  return core::paint::ScreenMap({z * right.x, z * right.y, z * right.z, origin.x - z * rc,     //
                                 -z * up.x, -z * up.y, -z * up.z, origin.y + z * uc,       //
                                 0, 0, 1, 0,                                                //
                                 0, 0, 0, 1});
}

Rgba8 contrast_for_background(Rgba8 c, bool dark) {
  if (dark && c.r == 0 && c.g == 0 && c.b == 0) return {255, 255, 255, c.a};
  if (!dark && c.r == 255 && c.g == 255 && c.b == 255) return {0, 0, 0, c.a};
  return c;
}

ScreenPassCounts draw_screen_entities(Painter& painter, const core::document::Document& doc,
                                      const ScreenPassInput& in) {
  ScreenPassCounts counts;
  if (!in.view) return counts;
  const core::document::ViewState& view = *in.view;
  const kit::Vec2f centre{(in.pane.min.x + in.pane.max.x) * 0.5f, (in.pane.min.y + in.pane.max.y) * 0.5f};
  const core::paint::ScreenMap to_screen = screen_map_of(view, centre);
  const double zoom = std::max(static_cast<double>(view.zoom), 1e-12);
  // The visible world box of a plan view (twist left out); other views test nothing.
  const double half_w = (in.pane.max.x - in.pane.min.x) * 0.5 / zoom, half_h = (in.pane.max.y - in.pane.min.y) * 0.5 / zoom;
  const bool plan = plan_view(view);
  const auto overlaps = [&](const RenderCacheEntry& e) {
    if (!plan) return true;
    return !(e.bounds_max.x < view.center.x - half_w || e.bounds_min.x > view.center.x + half_w ||
             e.bounds_max.y < view.center.y - half_h || e.bounds_min.y > view.center.y + half_h);
  };
  blocks::InsertDrawContext block_ctx;
  block_ctx.document = &doc;
  block_ctx.view = &view;
  block_ctx.centre = centre;

  app::renderers::BlockTextMemo text_blocks;
  const auto drag_of = [&](ent::EntityId id) -> std::optional<app::renderers::TextDrag> {
    if (!in.dragged_grip || in.dragged_grip->entity != id) return std::nullopt;
    return app::renderers::TextDrag{in.dragged_grip->index, in.dragged_grip->current};
  };
  for (const RenderCacheEntry& entry : doc.render_cache()) {
    if (!in.entities) break;
    const ListKind list = list_of(entry.shape_kind);
    if (entry.hidden || entry.on_defpoints || entry.paper_space) continue;
    if (list == ListKind::None) {
      // Line work is the mesh's; a selected entity is drawn again over it in the selection colour
      // unless the GPU overlay already marks it.
      if (!in.line_work_on_gpu || in.selection_on_gpu || !doc.selection.contains(entry.entity_id) ||
          !overlaps(entry)) {
        continue;
      }
      if (const ent::Entity* e = doc.entity(entry.entity_id); e && e->properties().visible) {
        e->draw(painter, to_screen, kSelected, true);
      }
      continue;
    }
    const double h = zoom * (entry.bounds_max.y - entry.bounds_min.y);
    const bool proper = entry.bounds_min.x < entry.bounds_max.x && entry.bounds_min.y < entry.bounds_max.y;
    const bool box_tested = list != ListKind::Block || proper;
    // A text's box is never flat; a multileader's leader line alone may be, and is still drawn.
    const bool text_sized = list == ListKind::Text && entry.shape_kind != RenderKind::MLeader;
    if ((box_tested && !overlaps(entry)) || (text_sized ? h < 0.15 : (h > 0.0 && h < 0.2))) {
      ++counts.culled;
      continue;
    }
    const ent::Entity* e = doc.entity(entry.entity_id);
    if (!e || !e->properties().visible) continue;
    const bool selected = doc.selection.count(entry.entity_id) != 0;
    const Rgba8 colour = list == ListKind::Special ? unpack(entry.color)
                         : selected             ? kSelected
                                                : contrast_for_background(unpack(entry.color), in.dark_background);
    switch (list) {
      case ListKind::Text:
        if (const auto* leader = ent::entity_cast<ent::MLeader>(*e)) {
          app::renderers::draw_mleader_screen(painter, view, centre, *leader, colour, selected,
                                              in.hovered == e->id());
        } else if (!paint_text_entity(painter, doc, *e, view, in.pane, colour, selected, drag_of(e->id()))) {
          e->draw(painter, to_screen, colour, selected);
        }
        ++counts.texts;
        break;
      case ListKind::Block:
        if (const auto* insert = ent::entity_cast<ent::Insert>(*e)) {
          if (const core::document::BlockDefinition* def = doc.block(insert->block_name)) {
            // Over the mesh a reference adds its texts; a selected one is drawn whole in the selection colour.
            block_ctx.texts_only = in.line_work_on_gpu && (!selected || in.selection_on_gpu);
            if (block_ctx.texts_only && insert->attributes.empty() &&
                !app::renderers::block_texts_visible(
                    app::renderers::block_text_height(insert->block_name, doc, text_blocks), zoom, insert->x_scale,
                    insert->y_scale)) {
              ++counts.blocks;
              break;
            }
            block_ctx.single_colour = selected;
            blocks::draw_insert(painter, *insert, *def, colour, block_ctx, 0, selected);
          }
        } else if (const auto* table = ent::entity_cast<ent::Table>(*e);
                   table && !app::renderers::is_plan_view(view)) {
          // Grid and cell texts lie in the drawing's XY plane, not facing the screen.
          app::renderers::with_screen_mapping(
              painter, view, centre, [&](Painter& p, const app::renderers::PointMapping& mapping) {
                table->draw(p, mapping.screen_map(), colour, selected);
              });
        } else if (!paint_text_entity(painter, doc, *e, view, in.pane, colour, selected)) {
          e->draw(painter, to_screen, colour, selected);
        }
        ++counts.blocks;
        break;
      case ListKind::Special:
        e->draw(painter, to_screen, colour, selected);
        ++counts.specials;
        break;
      case ListKind::None:
        break;
    }
  }
  // The entity under the pointer, outlined over the lists and under the grips (a paper layout's
  // page shows its own hover).
  if (in.hovered && doc.layout().is_model) draw_hover_highlight(painter, doc, *in.hovered, view, in.pane);
  // Grips of the selection, on top of everything the pass drew (the pane's grip size is the full
  // square, the grip renderer's its half).
  app::renderers::GripPaneInput grip_pane;
  grip_pane.view = &view;
  grip_pane.screen_centre = centre;
  grip_pane.grip_size = in.grip_size * 0.5f;
  grip_pane.dark = in.dark_background;
  if (in.hovered_grip) grip_pane.hovered = app::renderers::selected_grip_at(doc, *in.hovered_grip);
  if (in.dragged_grip) {
    grip_pane.dragged = std::pair{in.dragged_grip->entity, in.dragged_grip->index};
    grip_pane.drag_point = in.dragged_grip->current;
  }
  app::renderers::draw_selection_grips(painter, doc, grip_pane, settings::OptionsSettings::current().grip_obj_limit,
                                      in.table_cell);
  return counts;
}

}  // namespace orvo::ui::viewport::paint
