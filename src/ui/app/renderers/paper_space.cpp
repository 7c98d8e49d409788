#include <orvo/ui/app/renderers/paper_space.hpp>

#include <orvo/ui/app/renderers/dash_patterns.hpp>
#include <orvo/ui/app/renderers/dimension_painter.hpp>
#include <orvo/ui/app/renderers/kind_timing.hpp>
#include <orvo/ui/app/renderers/paint_state.hpp>
#include <orvo/ui/app/renderers/paper_painters.hpp>
#include <orvo/ui/app/renderers/paper_polyline.hpp>
#include <orvo/ui/app/renderers/screen_primitives.hpp>
#include <orvo/ui/app/renderers/text_entities.hpp>
#include <orvo/ui/app/renderers/text_painter.hpp>
#include <orvo/ui/viewport/blocks/insert_renderer.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/linetypes.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

namespace orvo::ui::app::renderers {

namespace {

// Rows and columns of an array reference drawn on the page, each.
constexpr std::uint32_t kMaxPaperArrayCells = 1024;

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

// Forwards to the target with every visible stroke at the entity's width.
class StrokeWidthPainter final : public Painter {
 public:
  StrokeWidthPainter(Painter& target, float width) : t_(target), w_(width) {}
  void line(kit::Vec2f a, kit::Vec2f b, paint::Stroke s) override { t_.line(a, b, widen(s)); }
  void polyline(std::span<const kit::Vec2f> p, bool c, paint::Stroke s) override { t_.polyline(p, c, widen(s)); }
  void path(std::span<const kit::Vec2f> p, bool c, Rgba8 f, paint::Stroke s) override { t_.path(p, c, f, widen(s)); }
  void circle(kit::Vec2f c, float r, Rgba8 f, paint::Stroke s) override { t_.circle(c, r, f, widen(s)); }
  void rect(paint::RectF r, Rgba8 f, paint::Stroke s) override { t_.rect(r, f, widen(s)); }
  void fill_polygon(std::span<const kit::Vec2f> p, Rgba8 f) override { t_.fill_polygon(p, f); }
  void triangles(std::span<const paint::MeshVertex> v, std::span<const std::uint32_t> i) override { t_.triangles(v, i); }
  void text(kit::Vec2f p, paint::Anchor a, std::string_view s, const paint::FontSpec& f, Rgba8 c) override { t_.text(p, a, s, f, c); }
  kit::Vec2f measure_text(std::string_view s, const paint::FontSpec& f) override { return t_.measure_text(s, f); }
  void image(paint::TextureId id, const std::array<kit::Vec2f, 4>& q, paint::RectF uv, Rgba8 c) override { t_.image(id, q, uv, c); }
  paint::RectF clip_rect() const override { return t_.clip_rect(); }
  void set_clip_rect(paint::RectF r) override { t_.set_clip_rect(r); }

 private:
  paint::Stroke widen(paint::Stroke s) const { return s.width > 0.0f ? paint::Stroke{w_, s.color} : s; }
  Painter& t_;
  float w_;
};

// A screen segment cut by a pattern already scaled to pixels; centred when the pattern starts
// with a dash and has both dashes and gaps.
void paint_dashed_screen_segment(Painter& painter, kit::Vec2f p0, kit::Vec2f p1,
                                 const std::vector<std::pair<double, bool>>& elements, double px_scale, paint::Stroke stroke) {
  const double l = std::hypot(static_cast<double>(p1.x) - p0.x, static_cast<double>(p1.y) - p0.y);
  if (l < 0.5) return;
  std::vector<std::pair<double, bool>> el;
  double dash = 0.0, gap = 0.0;
  for (const auto& [len, down] : elements) {
    el.emplace_back(std::abs(len) * px_scale, down);
    (down ? dash : gap) += std::abs(len) * px_scale;
  }
  const double period = dash + gap;
  if (el.empty() || !(period >= 1e-10)) return;
  if (period > l) {
    painter.line(p0, p1, stroke);
    return;
  }
  const kit::Vec2 u{(p1.x - p0.x) / l, (p1.y - p0.y) / l};
  const auto at = [&](double d) { return kit::Vec2f{static_cast<float>(p0.x + u.x * d), static_cast<float>(p0.y + u.y * d)}; };
  const bool centred = gap > 1e-10 && dash > 1e-10 && el.front().second;
  double pos = 0.0;
  double limit = std::numeric_limits<double>::infinity();
  if (centred) {
    const double d0 = el.front().first, n = std::max(std::floor(l / period), 1.0);
    pos = std::clamp((l - n * period) / 2.0 + d0 / 2.0, 0.0, d0) - d0;
    limit = std::trunc(static_cast<double>(el.size()) * (l / period) * 4.0) + 8.0;
  } else {
    // A pattern far finer than a pixel adds nothing a solid line would not show.
    limit = std::trunc(static_cast<double>(el.size()) * (l / period) * 4.0) + 8.0;
  }
  for (double i = 0; pos < l && i < limit; ++i) {
    const auto& [len, down] = el[static_cast<std::size_t>(i) % el.size()];
    const double a = std::max(pos, 0.0);
    pos += len;
    const double b = std::min(pos, l);
    if (down && b > a) painter.line(at(a), at(b), stroke);
  }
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

void draw_paper_block_reference(Painter& painter, const doc_ns::Document& doc, const ent::Insert& insert,
                                const doc_ns::BlockDefinition& def, Rgba8 colour, float width,
                                const PaperPaintSettings& s, bool selected) {
  if (!s.view) return;
  viewport::blocks::InsertDrawContext ctx;
  ctx.document = &doc;
  ctx.view = s.view;
  ctx.centre = s.screen_centre;
  ctx.default_line_width = width;
  ctx.background = Rgba8{255, 255, 255, 255};
  // A clipped reference: its boundary's outline, and nothing of the block outside the outline's
  // screen box (an inverted boundary keeps the outside, so it sets no clip).
  std::optional<paint::ClipScope> clip;
  if (insert.clip_enabled && insert.clip_boundary.size() >= 2) {
    if (const auto poly = ent::clip_boundary_polygon(insert.clip_boundary, insert.clip_polygonal); poly && !poly->empty()) {
      std::vector<kit::Vec2f> outline;
      outline.reserve(poly->size());
      for (const ent::Point2 p : *poly) {
        const ent::Point2 w = insert.to_world(p);
        outline.push_back(world_to_screen_at(*s.view, s.screen_centre, w.x, w.y));
      }
      if (s.xclip_frame) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
          painter.line(outline[i], outline[(i + 1) % outline.size()], paint::Stroke{1.0f, colour});
        }
      }
      if (!insert.clip_inverted) {
        paint::RectF box{outline.front(), outline.front()};
        for (const kit::Vec2f q : outline) {
          box.min = {std::min(box.min.x, q.x), std::min(box.min.y, q.y)};
          box.max = {std::max(box.max.x, q.x), std::max(box.max.y, q.y)};
        }
        const paint::RectF current = painter.clip_rect();
        clip.emplace(painter, paint::RectF{{std::max(box.min.x, current.min.x), std::max(box.min.y, current.min.y)},
                                           {std::min(box.max.x, current.max.x), std::min(box.max.y, current.max.y)}});
      }
    }
  }
  if (insert.column_count < 2 && insert.row_count < 2) {
    viewport::blocks::draw_insert(painter, insert, def, colour, ctx, 0, selected);
    return;
  }
  // An array: one reference per cell; the attributes, dynamic data and the selection mark belong
  // to the first cell only, so they show once.
  const auto cells = [](std::uint16_t n) { return n == 0 ? 1u : std::min<std::uint32_t>(n, kMaxPaperArrayCells); };
  const std::uint32_t columns = cells(insert.column_count), rows = cells(insert.row_count);
  const double a = insert.rotation * std::numbers::pi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  for (std::uint32_t i = 0; i < rows; ++i) {
    for (std::uint32_t j = 0; j < columns; ++j) {
      const bool first = i == 0 && j == 0;
      ent::Insert cell;
      if (first) {
        cell = insert;
      } else {
        // Copy without the per-reference lists that only the first cell draws.
        ent::Insert bare = insert;
        bare.attributes.clear();
        bare.has_attributes = false;
        bare.dynamic_block.reset();
        cell = std::move(bare);
      }
      const double dx = j * insert.column_spacing, dy = i * insert.row_spacing;
      cell.insertion_point = {insert.insertion_point.x + dx * ca - dy * sa, insert.insertion_point.y + dx * sa + dy * ca};
      cell.column_count = cell.row_count = 1;
      cell.clear_caches();
      viewport::blocks::draw_insert(painter, cell, def, colour, ctx, 0, selected && first);
    }
  }
}

void draw_block(Painter& painter, const doc_ns::Document& doc, const ent::Insert& insert, const doc_ns::BlockDefinition& def,
                Rgba8 colour, float width, const PaperPaintSettings& s, bool selected) {
  draw_paper_block_reference(painter, doc, insert, def, colour, width, s, selected);
}

float paper_stroke_width(const doc_ns::Document& doc, const ent::Entity& e, const EntityPaintSettings& ps) {
  const float lw = e.properties().lineweight;
  if (lw < 0.0f) {
    const doc_ns::Layer* layer = doc.layers.get(e.properties().layer);
    const float l = layer ? layer->lineweight : 0.0f;
    return l > 0.0f ? std::max(l * ps.px_per_mm, 1.0f) * ps.width_scale : ps.width_scale;
  }
  if (lw == 0.0f) return 1.0f;
  return std::max(lw * ps.px_per_mm, 1.0f) * ps.width_scale;
}

bool draw_paper_entity(Painter& painter, const doc_ns::Document& doc, const ent::Entity& e, const PaperPaintSettings& s,
                       const EntityPaintSettings& ps, bool hovered, PaperWalk* walk) {
  const bool selected = !doc.selection.empty() && doc.selection.contains(e.id());
  if (ent::entity_cast<ent::ViewportEntity>(e)) return paint_paper_viewport(painter, doc, e, s, selected, walk);
  const Rgba8 colour = selected ? ps.selection_color : paper_colour(entity_display_colour(doc, e));
  const float width = paper_stroke_width(doc, e, ps);
  const float zoom = s.view->zoom;
  const double dash_scale = static_cast<double>(static_cast<float>(ps.linetype_scale * e.properties().linetype_scale));
  const std::shared_ptr<const doc_ns::DashPattern> pattern = doc.entity_dash_pattern(e.properties());
  const ViewProjector projector(*s.view, s.screen_centre);
  const paint::Stroke stroke{width, colour};
  // Planar kinds stored in their own plane (an extrusion other than the world's): drawn from their
  // outline in world coordinates, else they would show at their plane coordinates.
  if (e.properties().extrusion) {
    if (const std::optional<std::vector<ent::Point2>> outline = doc_ns::entity_outline_points(e)) {
      if (outline->size() >= 2 && width > 0.0f && !(colour == Rgba8::clear())) {
        std::vector<kit::Vec2f> pts;
        pts.reserve(outline->size());
        for (const ent::Point2 p : *outline) {
          pts.push_back(projector.project(static_cast<float>(p.x), static_cast<float>(p.y)));
        }
        painter.polyline(pts, false, stroke);
      }
      return true;
    }
  }
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    const kit::Vec2f p0 = projector.project(line->start), p1 = projector.project(line->end);
    if (pattern && !pattern->segments.empty()) {
      paint_dashed_screen_segment(painter, p0, p1, pattern->segments, dash_scale * zoom, stroke);
    } else {
      paint_screen_segment(painter, p0, p1, colour, width, nullptr, zoom, static_cast<float>(dash_scale));
    }
    return true;
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    paint_screen_circle(painter, projector.project(c->center), static_cast<float>(c->radius * zoom), colour, width, pattern.get(),
                        zoom, static_cast<float>(dash_scale));
    return true;
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    draw_paper_arc(painter, PaperPane{s.view, s.screen_centre, s.dark}, *a, colour, width, pattern.get(), dash_scale);
    return true;
  }
  if (const auto* t = ent::entity_cast<ent::Text>(e)) {
    const HoverScope hover(hovered && !selected);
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
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    const doc_ns::DimensionStyle* style = doc.dimension_styles.get(d->style_name);
    const doc_ns::DimensionStyle fallback("Standard");
    bool& outline = dimension_hover_outline();
    outline = hovered;
    if (const doc_ns::BlockDefinition* def = d->block_name.empty() ? nullptr : doc.block(d->block_name)) {
      // The geometry block holds the dimension in drawing coordinates: placed at the origin.
      const ent::Insert at_origin(d->id(), d->block_name, 0.0, 0.0);
      draw_block(painter, doc, at_origin, *def, selected ? colour : layer_paper_color(doc, d->properties().layer), width, s,
                 selected);
    } else {
      DimensionPaintInput in;
      in.view = s.view;
      in.screen_centre = s.screen_centre;
      in.colour = colour;
      in.width = width;
      if (hovered) in.hovered = d->id();
      draw_dimension_screen(painter, *d, style ? *style : fallback, in);
    }
    outline = false;
    return true;
  }
  if (const auto* m = ent::entity_cast<ent::MText>(e)) {
    draw_entity_screen(painter, *m, MTextPassContext{s.view, s.screen_centre, selected}, colour, hovered && !selected);
    return true;
  }
  if (const auto* insert = ent::entity_cast<ent::Insert>(e)) {
    if (const doc_ns::BlockDefinition* def = doc.block(insert->block_name)) draw_block(painter, doc, *insert, *def, colour, width, s, selected);
    return true;
  }
  if (const auto* table = ent::entity_cast<ent::Table>(e)) {
    const doc_ns::BlockDefinition* def = table->block_name.empty() ? nullptr : doc.block(table->block_name);
    if (def) {
      const ent::Insert temporary(table->id(), table->block_name, table->insertion.x, table->insertion.y);
      draw_block(painter, doc, temporary, *def, colour, width, s, selected);
    }
    return true;
  }
  if (const auto* attrib = ent::entity_cast<ent::Attrib>(e)) {
    draw_paper_attrib(painter, PaperPane{s.view, s.screen_centre, s.dark}, *attrib, colour, selected);
    return true;
  }
  if (const auto* att = ent::entity_cast<ent::AttDef>(e)) {
    const std::string& label = att->default_value.empty() ? att->tag : att->default_value;
    const float size = std::clamp(static_cast<float>(att->place.height) * zoom, 8.0f, 48.0f);
    painter.text(projector.project(att->place.pos), paint::Anchor::BottomLeft, label, paint::FontSpec{"monospace", size, 0.0f},
                 colour);
    return true;
  }
  if (const auto* spline = ent::entity_cast<ent::Spline>(e)) {
    const std::vector<ent::Point2> pts = spline->display_points(zoom > 0.0f ? 0.5 / zoom : 0.5);
    if (pts.size() < 2) return true;
    std::vector<kit::Vec2f> screen;
    for (const ent::Point2 p : pts) screen.push_back(projector.project(p));
    if (pattern && !pattern->segments.empty()) {
      for (std::size_t i = 1; i < screen.size(); ++i) {
        paint_dashed_screen_segment(painter, screen[i - 1], screen[i], pattern->segments, dash_scale * zoom, stroke);
      }
    } else {
      painter.polyline(screen, false, stroke);
    }
    return true;
  }
  const PaperPane pane{s.view, s.screen_centre, s.dark};
  if (const auto* pt = ent::entity_cast<ent::Point>(e)) {
    draw_paper_point(painter, pane, pt->position, colour, ps.point_mode, ps.point_size);
    return true;
  }
  if (const auto* solid = ent::entity_cast<ent::Solid>(e)) {
    draw_paper_solid(painter, pane, solid->quad, colour);
    return true;
  }
  if (const auto* trace = ent::entity_cast<ent::Trace>(e)) {
    draw_paper_solid(painter, pane, trace->quad, colour);
    return true;
  }
  if (const auto* face = ent::entity_cast<ent::Face3D>(e)) {
    draw_paper_face3d(painter, pane, *face, colour, selected);
    return true;
  }
  if (const auto* mesh = ent::entity_cast<ent::PolygonMesh>(e)) {
    draw_paper_mesh(painter, pane, mesh->vertices, mesh->edges, colour, width, selected);
    return true;
  }
  if (const auto* mesh = ent::entity_cast<ent::PolyfaceMesh>(e)) {
    draw_paper_mesh(painter, pane, mesh->vertices, mesh->edges, colour, width, selected);
    return true;
  }
  if (const auto* ellipse = ent::entity_cast<ent::Ellipse>(e)) {
    draw_paper_ellipse(painter, pane, *ellipse, colour, width, pattern.get(), dash_scale);
    return true;
  }
  if (const auto* shape = ent::entity_cast<ent::Shape>(e)) {
    draw_paper_shape(painter, pane, *shape, colour, selected);
    return true;
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    draw_paper_polyline(painter, *s.view, s.screen_centre, *pl, colour, width, pattern.get(), dash_scale);
    return true;
  }
  // The other kinds draw themselves, their strokes at the entity's width.
  StrokeWidthPainter wide(painter, width);
  e.draw(wide, projector.screen_map(), colour, selected);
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
    if (!shown) {
      if (walk) walk->viewport_resume.reset();
      continue;
    }
    const std::string_view kind = e->type_name();
    const KindSlot slot = kind == "Text" || kind == "MText" ? KindSlot::Text
                          : ent::entity_cast<ent::Insert>(*e) ? KindSlot::Block
                          : kind == "Hatch"                  ? KindSlot::Hatch
                          : ent::entity_cast<ent::Dimension>(*e) ? KindSlot::Dimension
                          : kind == "Line" || kind == "Polyline" || kind == "Arc" || kind == "Circle" ? KindSlot::Line
                                                                                                      : KindSlot::Other;
    const KindTimer timer = start_kind_timer(static_cast<std::size_t>(slot));
    const bool finished = draw_paper_entity(painter, doc, *e, s, ps, hovered && *hovered == e->id(), walk);
    stop_kind_timer(timer);
    if (!finished && walk) {
      // A viewport out of time: the next call resumes inside it.
      walk->next = i;
      return false;
    }
    if (walk) walk->viewport_resume.reset();
    if (walk && walk->deadline && s.time() >= *walk->deadline) return i + 1 >= ids->size();
  }
  return true;
}

std::vector<ent::EntityId> model_space_draw_list(const doc_ns::Document& doc) {
  std::vector<std::pair<std::uint64_t, ent::EntityId>> order;
  for (const auto& [id, e] : doc.entities()) {
    if (!e) continue;
    const ent::EntityProperties& p = e->properties();
    if (p.paper_space || !p.visible || is_defpoints(p.layer)) continue;
    if (const doc_ns::Layer* layer = doc.layers.get(p.layer); layer && (!layer->on || layer->frozen)) continue;
    order.emplace_back(doc.draw_order_of(id).value_or(UINT64_MAX), id);
  }
  std::sort(order.begin(), order.end());
  std::vector<ent::EntityId> ids;
  ids.reserve(order.size());
  for (const auto& [rank, id] : order) ids.push_back(id);
  return ids;
}

bool paint_paper_viewport(Painter& painter, const doc_ns::Document& doc, const ent::Entity& entity, const PaperPaintSettings& s,
                          bool selected, PaperWalk* walk) {
  const auto* vp = ent::entity_cast<ent::ViewportEntity>(entity);
  if (!vp || !s.view || vp->viewport_id == 1) return true;
  const float zoom = s.view->zoom;
  const kit::Vec2f c = world_to_screen_at(*s.view, s.screen_centre, vp->center.x, vp->center.y);
  const float hw = static_cast<float>(vp->width * zoom / 2.0), hh = static_cast<float>(vp->height * zoom / 2.0);
  const paint::RectF frame{{c.x - hw, c.y - hh}, {c.x + hw, c.y + hh}};
  if (!(frame.max.x - frame.min.x >= 2.0f) || !(frame.max.y - frame.min.y >= 2.0f)) return true;
  const double scale = vp->view_height > 0.0 ? static_cast<double>(frame.max.y - frame.min.y) / vp->view_height : 1.0;
  // The model seen through the viewport: a plan view centred on its view centre at its scale.
  doc_ns::ViewState model_view;
  model_view.azimuth = -std::numbers::pi / 2;
  model_view.elevation = std::numbers::pi / 2;
  model_view.center = vp->view_center;
  model_view.center_f = {static_cast<float>(vp->view_center.x), static_cast<float>(vp->view_center.y)};
  model_view.zoom = static_cast<float>(scale);
  PaperPaintSettings inner = s;
  inner.view = &model_view;
  inner.screen_centre = c;
  EntityPaintSettings ps = make_entity_paint_settings(doc, s, s.show_paper_background ? 1 : 0);
  ps.linetype_scale = static_cast<float>(doc.settings.ltscale * insunits_mm_factor(doc.settings.insunits));
  std::vector<ent::EntityId> local;
  const std::vector<ent::EntityId>* ids = &local;
  if (walk) {
    if (!walk->model_ids) walk->model_ids = model_space_draw_list(doc);
    ids = &*walk->model_ids;
  } else {
    local = model_space_draw_list(doc);
  }
  std::set<std::string> frozen;
  for (const std::string& name : vp->frozen_layers) frozen.insert(kit::ascii_lower(name));
  const double ex = (frame.max.x - frame.min.x) / scale * 0.5 * 1.1, ey = (frame.max.y - frame.min.y) / scale * 0.5 * 1.1;
  const double cx = vp->view_center.x, cy = vp->view_center.y;
  {
    const paint::RectF page = painter.clip_rect();
    const paint::RectF clip{{std::max(page.min.x, frame.min.x), std::max(page.min.y, frame.min.y)},
                            {std::min(page.max.x, frame.max.x), std::min(page.max.y, frame.max.y)}};
    const paint::ClipScope scope(painter, clip);
    for (std::size_t i = walk ? walk->viewport_resume.value_or(0) : 0; i < ids->size(); ++i) {
      if (walk) walk->viewport_resume = i + 1;
      const ent::Entity* e = doc.entity((*ids)[i]);
      if (!e || frozen.contains(kit::ascii_lower(e->properties().layer))) continue;
      const ent::Bounds2D b = e->bounds();
      if (b.max.x < cx - ex || b.min.x > cx + ex || b.max.y < cy - ey || b.min.y > cy + ey) continue;
      draw_paper_entity(painter, doc, *e, inner, ps, false, nullptr);
      if (walk && walk->deadline && s.time() >= *walk->deadline && i + 1 < ids->size()) return false;
    }
  }
  if (walk) walk->viewport_resume.reset();
  const Rgba8 own = paper_colour(entity_display_colour(doc, entity));
  const paint::Stroke stroke = selected ? paint::Stroke{2.0f, s.dark ? Rgba8{100, 200, 255, 255} : Rgba8{0, 100, 200, 255}}
                                        : paint::Stroke{1.5f, own};
  painter.rect({{frame.min.x + stroke.width / 2, frame.min.y + stroke.width / 2}, {frame.max.x - stroke.width / 2, frame.max.y - stroke.width / 2}},
               Rgba8::clear(), stroke);
  return true;
}

void paint_paper_direct(Painter& painter, paint::RectF rect, const doc_ns::Document& doc, const PaperPaintSettings& s,
                        std::optional<ent::EntityId> hovered) {
  paint_paper_sheet(painter, doc, s);
  paint_paper_entities(painter, rect, doc, s, hovered, nullptr);
}

}  // namespace orvo::ui::app::renderers
