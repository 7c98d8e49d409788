// Document::compute_extents: where the visible content of the current space lies.

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/extents_filters.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/text_utils.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>

namespace orvo::core::document {

namespace {

constexpr std::string_view kLogTarget = "orvo::core::document";

using cad::entities::Bounds2D;
using cad::entities::Entity;

bool is_unbounded(const Entity& e) {
  const auto* line = cad::entities::entity_cast<cad::entities::Line>(e);
  return line != nullptr && line->kind != cad::entities::LineKind::Line;
}

// Kinds whose extrusion places them in an object coordinate system the extents can follow.
bool planar_kind(const Entity& e) {
  return cad::entities::entity_cast<cad::entities::Circle>(e) || cad::entities::entity_cast<cad::entities::Arc>(e) ||
         cad::entities::entity_cast<cad::entities::Polyline>(e) || cad::entities::entity_cast<cad::entities::Insert>(e) ||
         e.type_name() == "Solid" || e.type_name() == "Trace";
}

bool blank_text(const Entity& e) {
  if (const auto* t = cad::entities::entity_cast<cad::entities::Text>(e)) return kit::utf8::trim(t->value).empty();
  if (const auto* m = cad::entities::entity_cast<cad::entities::MText>(e)) {
    return kit::utf8::trim(text_utils::strip_mtext_codes(m->content)).empty();
  }
  return false;
}

// The world box of an entity: its bounds, mapped through its object coordinate system when it has one.
Bounds2D world_box(const Entity& e) {
  const Bounds2D local = e.bounds();
  const auto& props = e.properties();
  if (!props.extrusion) return local;
  // A reference's measured contents box already lies in the world.
  if (const auto* ins = cad::entities::entity_cast<cad::entities::Insert>(e); ins && ins->cached_bounds) return local;
  const Ocs ocs = Ocs::from_normal(*props.extrusion);
  Bounds2D out = Bounds2D::empty();
  for (const cad::entities::Point2 c : {local.min, cad::entities::Point2{local.max.x, local.min.y}, local.max,
                                        cad::entities::Point2{local.min.x, local.max.y}}) {
    out.add(ocs.to_world(c, props.elevation));
  }
  return out;
}

// The rules that need the entity itself (kind, text, layout); space, layer and boundedness are
// tested apart, so the render cache's records can stand in for them.
bool passes_entity_rules(const Entity& e, bool paper, const std::string& layout_name,
                         const std::map<std::string, BlockDefinition>& blocks) {
  const auto& props = e.properties();
  // The layout's own paper-space viewport frames the sheet, not the drawing.
  if (const auto* vp = cad::entities::entity_cast<cad::entities::ViewportEntity>(e); vp && vp->viewport_id == 1) return false;
  // A reference to a block that exists but holds nothing draws nothing.
  if (const auto* ins = cad::entities::entity_cast<cad::entities::Insert>(e)) {
    if (const auto it = blocks.find(ins->block_name); it != blocks.end() && it->second.entities.empty()) return false;
  }
  if (props.extrusion && !planar_kind(e)) return false;
  if (paper && !belongs_to_layout(e, layout_name)) return false;
  return !blank_text(e);
}

bool counts(const Entity& e, bool paper, const std::string& layout_name, const LayerTable& layers,
            const std::map<std::string, BlockDefinition>& blocks) {
  const auto& props = e.properties();
  if (props.paper_space != paper) return false;
  if (is_unbounded(e)) return false;
  if (const Layer* layer = layers.get(props.layer); layer != nullptr && layer->frozen) return false;
  return passes_entity_rules(e, paper, layout_name, blocks);
}

void unite(Bounds2D& acc, const Bounds2D& box) {
  acc.add(box.min);
  acc.add(box.max);
}

}  // namespace

std::optional<Bounds2D> Document::compute_extents() const {
  const Layout& current = layouts[current_layout];
  const bool paper = !current.is_model;
  Bounds2D united = Bounds2D::empty();
  std::size_t boxes = 0;
  if (render_cache_valid_) {
    // The records already hold every entity's world box: no geometry is recomputed.
    for (const RenderCacheEntry& r : render_cache_) {
      if (r.paper_space != paper || r.infinite) continue;
      const Entity* e = entity(r.entity_id);
      if (e == nullptr || !passes_entity_rules(*e, paper, current.name, blocks)) continue;
      if (const Layer* layer = layers.get(e->properties().layer); layer != nullptr && layer->frozen) continue;
      const Bounds2D box{r.bounds_min, r.bounds_max};
      if (!(box.max.x >= box.min.x) || !(box.max.y >= box.min.y)) continue;
      unite(united, box);
      ++boxes;
    }
  } else {
    for (const auto& [id, e] : entities_) {
      if (!counts(*e, paper, current.name, layers, blocks)) continue;
      const Bounds2D box = world_box(*e);
      if (!(box.max.x >= box.min.x) || !(box.max.y >= box.min.y)) continue;
      unite(united, box);
      ++boxes;
    }
  }
  if (boxes == 0) {
    for (const auto& [id, e] : entities_) {
      if (e->properties().paper_space != paper || is_unbounded(*e)) continue;
      const Bounds2D box = e->bounds();
      if (!(box.max.x >= box.min.x) || !(box.max.y >= box.min.y)) continue;
      unite(united, box);
      ++boxes;
    }
    if (boxes == 0) return std::nullopt;
    return united;
  }
  // A few stray entities far away would make zoom extents useless; trust the stored extents then.
  if (boxes >= 4) {
    const kit::Vec2 lo = settings.extmin, hi = settings.extmax;
    const bool usable = std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y) &&
                        lo.x < hi.x && lo.y < hi.y;
    if (usable) {
      const double stored = std::max(hi.x - lo.x, hi.y - lo.y);
      const double geometry = std::max({united.max.x - united.min.x, united.max.y - united.min.y, 0.0});
      if (stored > 1e-6 && geometry > 1000.0 * stored) {
        KIT_LOG_INFO(kLogTarget,
                     "[ZOOM_EXTENTS] geometry extent {} >> stored {}; using stored $EXTMIN/$EXTMAX x[{},{}] y[{},{}] "
                     "(far-outlier guard)",
                     kit::fixed(geometry, 0), kit::fixed(stored, 0), kit::fixed(lo.x, 0), kit::fixed(hi.x, 0),
                     kit::fixed(lo.y, 0), kit::fixed(hi.y, 0));
        return Bounds2D{lo, hi};
      }
    }
  }
  return united;
}

}  // namespace orvo::core::document
