#pragma once
// Installing a built world mesh: the viewport's copy of its bookkeeping, the frame data's pending
// uploads, and the small cache of the last meshes of up to three documents, so switching back to
// an unchanged drawing re-uploads without rebuilding.

#include <orvo/ui/viewport/mesh/frame_data.hpp>
#include <orvo/ui/viewport/mesh/patch.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <deque>
#include <map>
#include <memory>

namespace orvo::ui::viewport::mesh {

using SharedWorldMesh = std::shared_ptr<const WorldMesh>;

class WorldMeshCache {
 public:
  static constexpr std::size_t kCapacity = 3;
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // (document number, render-entry count)

  // Keeps the mesh as the one of its document, evicting the oldest beyond three documents.
  void insert(std::uint64_t document_number, std::uint64_t entry_count, SharedWorldMesh mesh);
  SharedWorldMesh find(std::uint64_t document_number, std::uint64_t entry_count) const;
  // After every edit (mark_vbo_dirty).
  void clear();
  std::size_t size() const { return meshes_.size(); }

 private:
  std::map<Key, SharedWorldMesh> meshes_;
  std::deque<Key> order_;
};

// Copies the mesh's bookkeeping into `installed` and queues every list for upload; an empty mesh
// (paper layout) queues empty lists and no draw ranges.
void upload_world_mesh(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data, const WorldMesh& mesh);

// Records which mesh is on the GPU; clears the selection tint and highlight.
void finish_world_vbo_update(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data,
                             std::uint64_t document_number, std::uint64_t entry_count, float zoom);

}  // namespace orvo::ui::viewport::mesh
