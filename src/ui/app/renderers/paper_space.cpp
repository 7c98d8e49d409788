#include <orvo/ui/app/renderers/paper_space.hpp>

#include <orvo/ui/app/renderers/dimension_painter.hpp>
#include <orvo/ui/app/renderers/kind_timing.hpp>
#include <orvo/ui/app/renderers/paint_state.hpp>
#include <orvo/ui/app/renderers/text_entities.hpp>
#include <orvo/ui/app/renderers/text_painter.hpp>
#include <orvo/ui/viewport/blocks/insert_renderer.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace doc_ns = core::document;
namespace paint = core::paint;

bool is_defpoints(std::string_view layer) {
  constexpr std::string_view kName = "defpoints";
  if (layer.size() != kName.size()) return false;
  for (std::size_t i = 0; i < layer.size(); ++i) {
    if (kit::ascii_lower(layer[i]) != kName[i]) return false;
  }
  return true;
}

void dashed_edge(Painter& painter, kit::Vec2f a, kit::Vec2f b, Rgba8 colour) {
  const float l = std::hypot(b.x - a.x, b.y - a.y);
  if (!(l >= 1.0f)) return;
  const kit::Vec2f u{(b.x - a.x) / l, (b.y - a.y) / l};
  for (float t = 0.0f; t < l;) {
    const float e = std::min(t + 6.0f, l);
    painter.line({a.x + u.x * t, a.y + u.y * t}, {a.x + u.x * e, a.y + u.y * e}, paint::Stroke{0.5f, colour});
    t = e + 4.0f;
  }
}

const ent::Entity* visible_paper_entity(const doc_ns::Document& doc, ent::EntityId id) {
  const ent::Entity* e = doc.entity(id);
  if (!e) return nullptr;
  const ent::EntityProperties& p = e->properties();
  if (!p.paper_space || !p.visible || is_defpoints(p.layer)) return nullptr;
  if (const doc_ns::Layer* layer = doc.layers.get(p.layer); layer && (!layer->on || layer->frozen)) return nullptr;
  return e;
}

}  // namespace

double insunits_mm_factor(std::int16_t units) {
  switch (units) {
    case 1: return 1.0 / 25.4;
    case 2: return 1.0 / 304.8;
    case 5: return 0.1;
    case 6: return 0.001;
    default: return 1.0;
  }
}

EntityPaintSettings make_entity_paint_settings(const doc_ns::Document& doc, const PaperPaintSettings& pane,
                                               std::uint8_t paper_background) {
  EntityPaintSettings s;
  s.point_size = doc.point_display_size;
  s.selection_color = selection_color(pane.dark);
  s.width_scale = pane.width_scale;
  const float zoom = pane.view ? pane.view->zoom : 1.0f;
  const bool inches = doc.current_layout < doc.layouts.size() && doc.layout().paper_units == 0;
  s.px_per_mm = inches ? zoom / 25.4f : zoom;
  s.linetype_scale = static_cast<float>(doc.settings.ltscale * insunits_mm_factor(doc.settings.insunits));
  s.point_mode = static_cast<std::int16_t>(doc.point_display_mode);
  s.paper_background = paper_background;
  return s;
}

bool paper_background_option() { return settings::OptionsSettings::current().show_paper_background; }

Rgba8 layer_paper_color(const doc_ns::Document& doc, std::string_view layer) {
  const doc_ns::Layer* l = doc.layers.get(layer);
  if (!l) return {0, 0, 0, 255};
  return paper_colour({l->color[0], l->color[1], l->color[2], 255});
}

Rgba8 paper_colour(Rgba8 c) {
  if (c.r >= 250 && c.g >= 250 && c.b >= 250) return {0, 0, 0, 255};
  return c;
}

Rgba8 entity_display_colour(const doc_ns::Document& doc, const ent::Entity& e) {
  const ent::EntityProperties& p = e.properties();
  return std::visit(
      [&](const auto& c) -> Rgba8 {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, ent::ColorRgb>) {
          return {c.r, c.g, c.b, 255};
        } else if constexpr (std::is_same_v<C, ent::ColorIndex>) {
          return aci_colour(c.index).value_or(Rgba8{255, 255, 255, 255});
        } else if constexpr (std::is_same_v<C, ent::ColorByLayer>) {
          if (const doc_ns::Layer* layer = doc.layers.get(p.layer)) return {layer->color[0], layer->color[1], layer->color[2], 255};
          return {255, 255, 255, 255};
        } else {
          return {255, 255, 255, 255};
        }
      },
      p.color);
}

std::vector<ent::EntityId> paper_space_entity_ids(const doc_ns::Document& doc) {
  std::vector<std::pair<std::uint64_t, ent::EntityId>> order;
  for (const auto& [id, e] : doc.entities()) {
    if (e && e->properties().paper_space) order.emplace_back(doc.draw_order_of(id).value_or(UINT64_MAX), id);
  }
  std::sort(order.begin(), order.end());
  std::vector<ent::EntityId> ids;
  ids.reserve(order.size());
  for (const auto& [rank, id] : order) ids.push_back(id);
  return ids;
}

void paint_paper_sheet(Painter& painter, const doc_ns::Document& doc, const PaperPaintSettings& s) {
  if (!s.view || doc.current_layout >= doc.layouts.size()) return;
  const doc_ns::PaperPlacement pl = doc.layout().paper_placement();
  const auto map = [&](double x, double y) { return world_to_screen_at(*s.view, s.screen_centre, x, y); };
  const kit::Vec2f c0 = map(pl.origin.x, pl.origin.y), c1 = map(pl.origin.x + pl.width, pl.origin.y + pl.height);
  const paint::RectF sheet{{std::min(c0.x, c1.x), std::min(c0.y, c1.y)}, {std::max(c0.x, c1.x), std::max(c0.y, c1.y)}};
  if (!(sheet.max.x - sheet.min.x > 4.0f) || !(sheet.max.y - sheet.min.y > 4.0f)) return;
  const Rgba8 shadow = s.dark ? Rgba8{0, 0, 0, 80} : Rgba8{0, 0, 0, 40};
  const Rgba8 border = s.dark ? Rgba8{160, 160, 165, 255} : Rgba8{140, 140, 145, 255};
  const Rgba8 margin = s.dark ? Rgba8{200, 200, 210, 255} : Rgba8{120, 120, 130, 255};
  if (s.show_paper_background) {
    if (s.show_paper_shadow) {
      painter.rect({{sheet.min.x + 4, sheet.min.y + 4}, {sheet.max.x + 4, sheet.max.y + 4}}, shadow, paint::Stroke{0.0f, shadow});
    }
    painter.rect(sheet, Rgba8{255, 255, 255, 255}, paint::Stroke{0.0f, Rgba8::clear()});
  }
  // The border inside the sheet's edge.
  painter.rect({{sheet.min.x + 0.5f, sheet.min.y + 0.5f}, {sheet.max.x - 0.5f, sheet.max.y - 0.5f}}, Rgba8::clear(),
               paint::Stroke{1.0f, border});
  const bool any_margin = pl.margin_left > 0.01 || pl.margin_right > 0.01 || pl.margin_top > 0.01 || pl.margin_bottom > 0.01;
  if (!s.show_printable_area || !any_margin) return;
  const double left = pl.origin.x + pl.margin_left, right = pl.origin.x + pl.width - pl.margin_right;
  const double bottom = pl.origin.y + pl.margin_bottom, top = pl.origin.y + pl.height - pl.margin_top;
  const kit::Vec2f p1 = map(left, bottom), p2 = map(left, top), p3 = map(right, bottom), p4 = map(right, top);
  if (pl.margin_left > 0.01) dashed_edge(painter, p1, p2, margin);
  if (pl.margin_right > 0.01) dashed_edge(painter, p3, p4, margin);
  if (pl.margin_bottom > 0.01) dashed_edge(painter, p1, p3, margin);
  if (pl.margin_top > 0.01) dashed_edge(painter, p2, p4, margin);
}

bool draw_paper_entity(Painter& painter, const doc_ns::Document& doc, const ent::Entity& e, const PaperPaintSettings& s,
                       const EntityPaintSettings& ps, bool hovered) {
  const bool selected = doc.selection.contains(e.id());
  const Rgba8 colour = selected ? ps.selection_color : paper_colour(entity_display_colour(doc, e));
  if (const auto* t = ent::entity_cast<ent::Text>(e)) {
    const HoverScope hover(hovered);
    TextPaintInput in;
    in.view = s.view;
    in.screen_centre = s.screen_centre;
    in.colour = colour;
    in.highlighted = selected;
    in.dark = s.dark;
    in.style = doc.text_styles.get(t->style);
    paint_text_entity_screen(painter, *t, in);
    return true;
  }
  if (const auto* m = ent::entity_cast<ent::MText>(e)) {
    draw_entity_screen(painter, *m, MTextPassContext{s.view, s.screen_centre, selected}, colour, hovered && !selected);
    return true;
  }
  if (const auto* d = ent::entity_cast<ent::Dimension>(e); d && (d->block_name.empty() || !doc.block(d->block_name))) {
    const doc_ns::DimensionStyle* style = doc.dimension_styles.get(d->style_name);
    const doc_ns::DimensionStyle fallback("Standard");
    DimensionPaintInput in;
    in.view = s.view;
    in.screen_centre = s.screen_centre;
    in.colour = colour;
    in.width = (selected ? 2.0f : 1.0f) * ps.width_scale;
    if (hovered) in.hovered = d->id();
    draw_dimension_screen(painter, *d, style ? *style : fallback, in);
    return true;
  }
  const ViewProjector projector(*s.view, s.screen_centre);
  if (const auto* insert = ent::entity_cast<ent::Insert>(e)) {
    if (const doc_ns::BlockDefinition* def = doc.block(insert->block_name)) {
      viewport::blocks::InsertDrawContext ctx;
      ctx.document = &doc;
      ctx.view = s.view;
      ctx.centre = s.screen_centre;
      ctx.background = Rgba8{255, 255, 255, 255};
      viewport::blocks::draw_insert(painter, *insert, *def, colour, ctx, 0, selected);
      return true;
    }
  }
  e.draw(painter, projector.screen_map(), colour, selected);
  return true;
}

bool paint_paper_entities(Painter& painter, paint::RectF rect, const doc_ns::Document& doc, const PaperPaintSettings& s,
                          std::optional<ent::EntityId> hovered, PaperWalk* walk) {
  if (!s.view || doc.current_layout >= doc.layouts.size()) return true;
  std::vector<ent::EntityId> local;
  const std::vector<ent::EntityId>* ids = &local;
  std::size_t start = 0;
  if (walk) {
    if (!walk->ids) walk->ids = paper_space_entity_ids(doc);
    ids = &*walk->ids;
    start = walk->next;
  } else {
    local = paper_space_entity_ids(doc);
  }
  const double z = std::max(static_cast<double>(s.view->zoom), 1e-12);
  const double ex = (rect.max.x - rect.min.x) / z * 0.5 * 1.1, ey = (rect.max.y - rect.min.y) / z * 0.5 * 1.1;
  const double cx = s.view->center.x, cy = s.view->center.y;
  const EntityPaintSettings ps = make_entity_paint_settings(doc, s, s.show_paper_background ? 1 : 0);
  for (std::size_t i = start; i < ids->size(); ++i) {
    const ent::Entity* e = visible_paper_entity(doc, (*ids)[i]);
    bool shown = e != nullptr;
    if (shown) {
      const ent::Bounds2D b = e->bounds();
      shown = !(b.max.x < cx - ex || b.max.y < cy - ey || b.min.x > cx + ex || b.min.y > cy + ey);
    }
    if (walk) walk->next = i + 1;
    if (!shown) continue;
    const std::string_view kind = e->type_name();
    const KindSlot slot = kind == "Text" || kind == "MText" ? KindSlot::Text
                          : ent::entity_cast<ent::Insert>(*e) ? KindSlot::Block
                          : kind == "Hatch"                  ? KindSlot::Hatch
                          : ent::entity_cast<ent::Dimension>(*e) ? KindSlot::Dimension
                          : kind == "Line" || kind == "Polyline" || kind == "Arc" || kind == "Circle" ? KindSlot::Line
                                                                                                      : KindSlot::Other;
    const KindTimer timer = start_kind_timer(static_cast<std::size_t>(slot));
    draw_paper_entity(painter, doc, *e, s, ps, hovered && *hovered == e->id());
    stop_kind_timer(timer);
    if (walk && walk->deadline && s.time() >= *walk->deadline) return i + 1 >= ids->size();
  }
  return true;
}

void paint_paper_direct(Painter& painter, paint::RectF rect, const doc_ns::Document& doc, const PaperPaintSettings& s,
                        std::optional<ent::EntityId> hovered) {
  paint_paper_sheet(painter, doc, s);
  paint_paper_entities(painter, rect, doc, s, hovered, nullptr);
}

}  // namespace orvo::ui::app::renderers
