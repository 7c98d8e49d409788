#include <orvo/core/document/extents_filters.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/core/document/text_utils.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::core::document {

VisibilityContext visibility_context(const Document& doc) {
  VisibilityContext ctx;
  ctx.layout_name = doc.layout().name;
  ctx.paper_space = !doc.layout().is_model;
  for (const Layer& l : doc.layers.layers) {
    if (!l.on || l.frozen) ctx.hidden_layers.insert(kit::utf8::to_upper(l.name));
  }
  for (const auto& [name, block] : doc.blocks) {
    if (block.entities.empty()) ctx.empty_blocks.insert(name);
  }
  return ctx;
}

bool passes_visibility(const VisibilityContext& ctx, const cad::entities::Entity& e) {
  const auto& p = e.properties();
  if (p.paper_space != ctx.paper_space) return false;
  if (ctx.hidden_layers.contains(kit::utf8::to_upper(p.layer))) return false;
  if (is_infinite_kind(e)) return false;
  // The layout's own viewport is the sheet itself, not content.
  if (const auto* vp = cad::entities::entity_cast<cad::entities::ViewportEntity>(e); vp && vp->viewport_id == 1) {
    return false;
  }
  const RenderKind kind = render_kind_of(e);
  if (p.extrusion && kind != RenderKind::Circle && kind != RenderKind::Arc && kind != RenderKind::Polyline &&
      kind != RenderKind::Solid && kind != RenderKind::Insert && e.type_name() != "Trace")
    return false;
  if (p.paper_space && !p.aux_text.empty() && p.aux_text != ctx.layout_name) return false;
  if (const auto* insert = cad::entities::entity_cast<cad::entities::Insert>(e)) {
    if (ctx.empty_blocks.contains(insert->block_name)) return false;
  }
  if (const auto* text = cad::entities::entity_cast<cad::entities::Text>(e)) {
    if (kit::utf8::trim(text->value).empty()) return false;
  }
  if (const auto* mtext = cad::entities::entity_cast<cad::entities::MText>(e)) {
    if (kit::utf8::trim(text_utils::strip_mtext_codes(mtext->content)).empty()) return false;
  }
  return true;
}

bool belongs_to_layout(const cad::entities::Entity& e, const std::string& layout_name) {
  const std::string& own = e.properties().aux_text;
  return own.empty() || own == layout_name;
}

std::optional<cad::entities::Bounds2D> space_union(const Document& doc) {
  const bool paper = !doc.layout().is_model;
  cad::entities::Bounds2D box = cad::entities::Bounds2D::empty();
  bool any = false;
  for (const auto& entry : doc.entities()) {
    const cad::entities::Entity& e = *entry.second;
    if (e.properties().paper_space == paper || is_infinite_kind(e)) continue;
    box.add(e.bounds());
    any = true;
  }
  if (!any) return std::nullopt;
  return box;
}

std::vector<cad::entities::EntityId> block_reference_ids(const Document& doc,
                                                        const kit::HashSet<std::string>& block_names) {
  std::vector<cad::entities::EntityId> ids;
  for (const auto& entry : doc.entities()) {
    const auto* insert = cad::entities::entity_cast<cad::entities::Insert>(*entry.second);
    if (insert && block_names.contains(insert->block_name)) ids.push_back(entry.first);
  }
  return ids;
}

std::vector<cad::entities::Bounds2D> cache_record_boxes(std::span<const RenderCacheEntry> records, bool paper_space,
                                                        const kit::HashSet<cad::entities::EntityId>& excluded,
                                                        const kit::HashSet<std::string>& hidden_layers) {
  std::vector<cad::entities::Bounds2D> boxes;
  for (const RenderCacheEntry& r : records) {
    if (r.paper_space != paper_space || r.hidden || excluded.contains(r.entity_id)) continue;
    if (hidden_layers.contains(kit::utf8::to_upper(r.layer_name))) continue;
    boxes.push_back({r.bounds_min, r.bounds_max});
  }
  return boxes;
}

}  // namespace orvo::core::document
