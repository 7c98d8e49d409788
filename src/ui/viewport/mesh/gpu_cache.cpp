#include <orvo/ui/viewport/mesh/gpu_cache.hpp>

#include <algorithm>

namespace orvo::ui::viewport::mesh {

void WorldMeshCache::insert(std::uint64_t document_number, std::uint64_t entry_count, SharedWorldMesh mesh) {
  std::erase_if(meshes_, [&](const auto& entry) { return entry.first.first == document_number; });
  std::erase_if(order_, [&](const Key& k) { return k.first == document_number; });
  const Key key{document_number, entry_count};
  meshes_[key] = std::move(mesh);
  order_.push_back(key);
  while (order_.size() > kCapacity) {
    meshes_.erase(order_.front());
    order_.pop_front();
  }
}

SharedWorldMesh WorldMeshCache::find(std::uint64_t document_number, std::uint64_t entry_count) const {
  const auto it = meshes_.find({document_number, entry_count});
  return it == meshes_.end() ? nullptr : it->second;
}

void WorldMeshCache::clear() {
  meshes_.clear();
  order_.clear();
}

void upload_world_mesh(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data, const WorldMesh& mesh) {
  const auto key = installed.uploaded_key;
  const float zoom = installed.zoom_at_upload;
  installed = InstalledWorldMesh::from_mesh(mesh);
  installed.uploaded_key = key;
  installed.zoom_at_upload = zoom;
  if (mesh.empty) {
    frame_data.set_lines({});
    frame_data.set_fills({}, {});
    frame_data.set_thick({});
    frame_data.set_faces({});
    frame_data.set_points({});
    frame_data.set_origin(mesh.origin);
    frame_data.set_draw_ranges({});
    return;
  }
  frame_data.set_origin(mesh.origin);
  frame_data.set_lines(mesh.lines);
  frame_data.set_fills(mesh.fill_pieces, mesh.fill_depths);
  frame_data.set_thick(mesh.thick);
  frame_data.set_points(mesh.points);
  frame_data.set_faces(mesh.faces);
  frame_data.set_draw_ranges(mesh.draw_ranges);
}

void finish_world_vbo_update(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data,
                             std::uint64_t document_number, std::uint64_t entry_count, float zoom) {
  installed.uploaded_key = std::pair{document_number, entry_count};
  installed.zoom_at_upload = zoom;
  installed.mesh_ready = true;
  frame_data.set_tint_all(false);
  frame_data.set_selection_vertices({});
}

}  // namespace orvo::ui::viewport::mesh
