#pragma once
// Instancing analysis of the drawing's block references: which blocks look the same whatever
// colour they inherit, their block-local line prototypes, and one instance record per plain
// reference to such a block. Only measured and logged; nothing draws the instances yet.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

// Fills `mesh.instances` and `mesh.prototypes` from the document's render cache and prints the
// summary line. `mesh.origin` and `mesh.max_draw_order` must be set.
void analyse_block_instancing(const core::document::Document& doc, WorldMesh& mesh);

}  // namespace orvo::ui::viewport::mesh
