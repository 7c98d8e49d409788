#pragma once
// Incremental patch of one entity's line vertices in the installed world mesh: same vertex count
// overwrites the entity's slice in place; another count blanks the old slice (a dead range that
// draws nothing) and appends the new vertices after everything uploaded. Only entities drawn
// purely as plain lines are patched; false asks the caller for a full rebuild.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <mutex>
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

  static InstalledWorldMesh from_mesh(const WorldMesh& mesh);
};

// Line writes waiting for the GPU pass's next prepare step.
struct LineUpdates {
  std::vector<std::pair<std::uint32_t, std::vector<WorldLineVertex>>> patches;  // (first vertex, vertices)
  std::vector<WorldLineVertex> append;
  std::uint32_t uploaded_line_count = 0;  // line vertices in the GPU buffer after the last upload
};

// The frame-to-GPU hand-off of line writes, behind one mutex.
class WorldMeshFrameData {
 public:
  // Queues an in-place write of `vertices` at vertex index `first`.
  void queue_line_patch(std::uint32_t first, std::vector<WorldLineVertex> vertices);
  // Queues vertices after the buffer's end; returns the index of the first of them.
  std::uint32_t append_line_vertices(std::span<const WorldLineVertex> vertices);
  // A whole upload of `line_count` vertices: pending writes are dropped.
  void reset_after_upload(std::uint32_t line_count);
  // Applies and clears the pending writes on a copy of the line buffer (the prepare step's drain).
  void drain_into(std::vector<WorldLineVertex>& line_buffer);
  LineUpdates snapshot() const;

 private:
  mutable std::mutex mutex_;
  LineUpdates updates_;
};

// The vertex written over a dead range: collapses to the origin and draws nothing.
inline constexpr WorldLineVertex kBlankLineVertex{0.0f, 0.0f, 0.0f, 0, 0.5f};

enum class PatchKind : std::uint8_t { InPlace, DeadRangeAndAppend };

// Patches the entity's lines; none when any condition fails (nothing changed then). `doc` is the
// active document, read under the caller's read lock.
std::optional<PatchKind> patch_world_vbo_entity(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data,
                                                const core::document::Document& doc, cad::entities::EntityId id);

}  // namespace orvo::ui::viewport::mesh
