#include <orvo/ui/viewport/paint/hover_highlight.hpp>

#include <orvo/ui/viewport/blocks/insert_renderer.hpp>
#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <kit/env.hpp>

#include <algorithm>
#include <array>
#include <charconv>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using core::paint::Anchor;
using core::paint::FontSpec;
using core::paint::MeshVertex;
using core::paint::Painter;
using core::paint::RectF;
using core::paint::Rgba8;
using core::paint::Stroke;
using core::paint::TextureId;
using kit::Vec2f;

namespace {

constexpr Rgba8 kOuter{105, 125, 158, 255};

// Every stroke the entity's own drawing makes becomes the hover strokes along the same path: a
// wide halo, then the entity's line in the hover colour. Fills, meshes, texts and images are left
// to the entity's normal drawing underneath.
class HoverStrokePainter final : public Painter {
 public:
  HoverStrokePainter(Painter& inner, Rgba8 colour, float width) : inner_(inner), colour_(colour), width_(width) {}

  void line(Vec2f a, Vec2f b, Stroke) override {
    inner_.line(a, b, outer());
    inner_.line(a, b, inner());
  }
  void polyline(std::span<const Vec2f> pts, bool closed, Stroke) override {
    if (pts.size() < 2) return;
    inner_.polyline(pts, closed, outer());
    inner_.polyline(pts, closed, inner());
  }
  void path(std::span<const Vec2f> pts, bool closed, Rgba8, Stroke) override { polyline(pts, closed, {}); }
  void circle(Vec2f c, float r, Rgba8, Stroke) override {
    inner_.circle(c, r, Rgba8::clear(), outer());
    inner_.circle(c, r, Rgba8::clear(), inner());
  }
  void rect(RectF r, Rgba8, Stroke) override {
    inner_.rect(r, Rgba8::clear(), outer());
    inner_.rect(r, Rgba8::clear(), inner());
  }
  void fill_polygon(std::span<const Vec2f>, Rgba8) override {}
  void triangles(std::span<const MeshVertex>, std::span<const std::uint32_t>) override {}
  void text(Vec2f, Anchor, std::string_view, const FontSpec&, Rgba8) override {}
  Vec2f measure_text(std::string_view utf8, const FontSpec& font) override { return inner_.measure_text(utf8, font); }
  void image(TextureId, const std::array<Vec2f, 4>&, RectF, Rgba8) override {}
  RectF clip_rect() const override { return inner_.clip_rect(); }
  void set_clip_rect(RectF r) override { inner_.set_clip_rect(r); }

  Stroke outer() const { return {width_ + 5.0f, kOuter}; }
  Stroke inner() const { return {std::max(width_, 1.0f), colour_}; }

 private:
  Painter& inner_;
  Rgba8 colour_;
  float width_;
};

Rgba8 unpack(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
          static_cast<std::uint8_t>((c >> 16) & 0xFF), 255};
}

bool outlined_by_box(core::document::RenderKind kind) {
  using core::document::RenderKind;
  return kind == RenderKind::Text || kind == RenderKind::MText || kind == RenderKind::MLeader;
}

std::optional<std::uint64_t> parse_id(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (err != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ent::EntityId> filter_hover(std::optional<ent::EntityId> hovered, const core::document::Document& doc,
                                          const HoverFilter& filter) {
  if (filter.suppress_highlights || !filter.hover_highlight) return std::nullopt;
  if (!hovered || !(filter.exclude_hatch || filter.exclude_xrefs || filter.exclude_locked)) return hovered;
  const ent::Entity* e = doc.entity(*hovered);
  if (e == nullptr) return hovered;
  if (filter.exclude_hatch) {
    if (ent::entity_cast<ent::Hatch>(*e) != nullptr) return std::nullopt;
  }
  if (filter.exclude_xrefs) {
    if (const auto* insert = ent::entity_cast<ent::Insert>(*e)) {
      const core::document::BlockDefinition* def = doc.block(insert->block_name);
      if (def != nullptr && def->is_xref) return std::nullopt;
    }
  }
  if (filter.exclude_locked) {
    const core::document::Layer* layer = doc.layers.get(e->properties().layer);
    if (layer != nullptr && layer->locked) return std::nullopt;
  }
  return hovered;
}

std::optional<ent::EntityId> shot_hover_override(std::optional<ent::EntityId> hovered) {
  if (const std::optional<std::string> forced = kit::env::get("ORVO_SHOT_HOVER")) {
    if (const std::optional<std::uint64_t> id = parse_id(*forced)) hovered = ent::EntityId{*id};
  }
  if (kit::env::get("ORVO_SHOT_NO_HOVER")) hovered.reset();
  return hovered;
}

void draw_hover_highlight(Painter& painter, const core::document::Document& doc, ent::EntityId id,
                          const core::document::ViewState& view, RectF pane) {
  if (doc.selection.contains(id)) return;
  const ent::Entity* e = doc.entity(id);
  if (e == nullptr) return;
  const core::document::RenderCacheEntry* entry = nullptr;
  for (const core::document::RenderCacheEntry& c : doc.render_cache()) {
    if (c.entity_id == id) {
      entry = &c;
      break;
    }
  }
  const Rgba8 colour = entry ? unpack(entry->color) : Rgba8{255, 255, 255, 255};
  const Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
  HoverStrokePainter hover(painter, colour, 1.0f);
  const auto project = [&](double x, double y) { return project_narrowed(view, {x, y}, centre); };

  if (entry && outlined_by_box(entry->kind)) {
    const auto lo = entry->bounds_min, hi = entry->bounds_max;
    if (!(hi.x > lo.x && hi.y > lo.y)) return;
    const std::array<Vec2f, 5> box = {project(lo.x, lo.y), project(hi.x, lo.y), project(hi.x, hi.y),
                                      project(lo.x, hi.y), project(lo.x, lo.y)};
    hover.polyline(box, false, {});
    return;
  }
  if (const auto* point = ent::entity_cast<ent::Point>(*e)) {
    const Vec2f p = project(point->position.x, point->position.y);
    hover.line({p.x - 4.0f, p.y}, {p.x + 4.0f, p.y}, {});
    hover.line({p.x, p.y - 4.0f}, {p.x, p.y + 4.0f}, {});
    return;
  }
  if (const auto* insert = ent::entity_cast<ent::Insert>(*e)) {
    if (const core::document::BlockDefinition* def = doc.block(insert->block_name)) {
      blocks::InsertDrawContext ctx;
      ctx.document = &doc;
      ctx.view = &view;
      ctx.centre = centre;
      blocks::draw_insert(hover, *insert, *def, colour, ctx, 0, false);
    }
    return;
  }
  e->draw(hover, screen_map_of(view, centre), colour, false);
}

}  // namespace orvo::ui::viewport::paint
