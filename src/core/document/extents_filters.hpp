#pragma once
// Filters the extents computation and the layout switch apply to entities: the visibility context
// of the active layout and the union of the other space's boxes.

#include <orvo/cad/entities/entity.hpp>

#include <kit/hash.hpp>

#include <optional>
#include <string>

namespace orvo::core::document {

class Document;

struct VisibilityContext {
  std::string layout_name;
  kit::HashSet<std::string> hidden_layers;  // upper-cased names of layers that are off or frozen
  bool paper_space = false;
};

VisibilityContext visibility_context(const Document& doc);
// Space, hidden layer, infinite kinds, extruded non-planar kinds, layout name, blank text.
bool passes_visibility(const VisibilityContext& ctx, const cad::entities::Entity& e);
// The layout an entity belongs to is kept in the auxiliary text of its properties; empty: any.
bool belongs_to_layout(const cad::entities::Entity& e, const std::string& layout_name);
// Union of the boxes of the entities whose space differs from the current layout's, rays and
// construction lines left out; none without such an entity.
std::optional<cad::entities::Bounds2D> space_union(const Document& doc);

}  // namespace orvo::core::document
