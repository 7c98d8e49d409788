#pragma once
// Incremental patch of one entity's line vertices in the installed world mesh: same vertex count
// overwrites the entity's slice in place; another count blanks the old slice (a dead range that
// draws nothing) and appends the new vertices after everything uploaded. Only entities drawn
// purely as plain lines are patched; false asks the caller for a full rebuild.

#include <orvo/ui/viewport/mesh/frame_data.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <optional>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::mesh {

// What the viewport keeps from the last installed mesh.
struct InstalledWorldMesh {
  std::unordered_map<cad::entities::EntityId, std::uint32_t, kit::Hash> entity_index;
  std::vector<EntityRange> entity_ranges;
  std::vector<EntityRange> coarse_ranges;
  std::vector<DrawRange> draw_ranges;
  std::uint64_t max_draw_order = 1;
  kit::Vec2 origin;
  double coarse_size = 0.0;
  std::vector<DrawRange> lineweight_ranges;  // kind-1 ranges and group strokes: culling cannot rebuild them
  std::optional<std::pair<std::uint64_t, std::uint64_t>> uploaded_key;  // (document number, entry count)
  float zoom_at_upload = 0.0f;
  bool mesh_ready = false;

  static InstalledWorldMesh from_mesh(const WorldMesh& mesh);
};

// The vertex written over a dead range: collapses to the origin and draws nothing.
inline constexpr WorldLineVertex kBlankLineVertex{0.0f, 0.0f, 0.0f, 0, 0.5f};

enum class PatchKind : std::uint8_t { InPlace, DeadRangeAndAppend };

// Patches the entity's lines; none when any condition fails (nothing changed then). `doc` is the
// active document, read under the caller's read lock.
std::optional<PatchKind> patch_world_vbo_entity(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data,
                                                const core::document::Document& doc, cad::entities::EntityId id);

}  // namespace orvo::ui::viewport::mesh
