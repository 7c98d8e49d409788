#pragma once
// Filters the extents computation and the layout switch apply to entities: the visibility context
// of the active layout and the union of the other space's boxes.

#include <orvo/cad/entities/entity.hpp>

#include <kit/hash.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::core::document {

class Document;
struct RenderCacheEntry;

struct VisibilityContext {
  std::string layout_name;
  kit::HashSet<std::string> hidden_layers;  // upper-cased names of layers that are off or frozen
  bool paper_space = false;
  kit::HashSet<std::string> empty_blocks;   // names of the blocks without entities
};

VisibilityContext visibility_context(const Document& doc);
// Space, hidden layer, infinite kinds, the layout's own viewport, extruded non-planar kinds, layout
// name, references to empty blocks, blank text.
bool passes_visibility(const VisibilityContext& ctx, const cad::entities::Entity& e);
// The layout an entity belongs to is kept in the auxiliary text of its properties; empty: any.
bool belongs_to_layout(const cad::entities::Entity& e, const std::string& layout_name);
// Union of the boxes of the entities whose space differs from the current layout's, rays and
// construction lines left out; none without such an entity.
std::optional<cad::entities::Bounds2D> space_union(const Document& doc);
// The block references whose block name is one of `block_names`, in store order.
std::vector<cad::entities::EntityId> block_reference_ids(const Document& doc, const kit::HashSet<std::string>& block_names);
// The boxes of the render-cache records of one space, in record order, leaving out records marked
// hidden, the excluded entities and the records on hidden layers (upper-cased names).
std::vector<cad::entities::Bounds2D> cache_record_boxes(std::span<const RenderCacheEntry> records, bool paper_space,
                                                        const kit::HashSet<cad::entities::EntityId>& excluded,
                                                        const kit::HashSet<std::string>& hidden_layers);

}  // namespace orvo::core::document
