#pragma once
// Entities added to a drawing joined onto its built world mesh without building the rest again:
// each new entity's lines are tessellated alone and put after everything the mesh holds, with a
// slice and a draw range of their own. Only plain-line kinds in model space can join this way.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <optional>
#include <span>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

// The mesh with the entities `ids` (in order) appended; none when the mesh has a coarse tier, no
// draw ranges or is empty, the drawing shows a paper layout, or any id has no visible render record or gives no
// lines. The caller holds the documents' read lock.
std::optional<WorldMesh> append_entities_to_mesh(const WorldMesh& base, const core::document::Document& doc,
                                                 std::span<const cad::entities::EntityId> ids);

}  // namespace orvo::ui::viewport::mesh
