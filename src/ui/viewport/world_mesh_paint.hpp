#pragma once
// The drawing area's GPU paint of the world mesh: the mesh is rebuilt when the active drawing or
// its epoch changes, and each frame places one payload (the mesh and the view) in the GUI's draw
// list for the GPU pass to upload and draw. Without a GPU handler the area keeps its 2D paint.

#include <orvo/core/document/document.hpp>
#include <orvo/platform/paint_callback.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <memory>

namespace orvo::ui::viewport {

struct WorldMeshPaint final : platform::PaintCallback {
  std::shared_ptr<const mesh::WorldMesh> mesh;
  std::uint64_t mesh_serial = 0;  // changes with every rebuild
  kit::Vec2 view_center;          // world
  double zoom = 1.0;              // points per world unit
  float twist = 0.0f;
  bool three_d = false;
  double azimuth = 0.0, elevation = 0.0;
};

struct WorldMeshState {
  std::shared_ptr<const mesh::WorldMesh> mesh;
  std::uint64_t serial = 0;
  std::uint64_t built_epoch = ~std::uint64_t{0};
  const core::document::Document* built_for = nullptr;
  std::size_t entity_count = 0;
};

// Rebuilds the mesh when `doc` is another drawing than last time or its epoch moved. True when it
// rebuilt. The caller holds the documents' read lock.
bool refresh_world_mesh(WorldMeshState& state, const core::document::Document& doc);

// The payload for `doc` seen through `view`.
std::shared_ptr<WorldMeshPaint> world_mesh_payload(const WorldMeshState& state, const core::document::ViewState& view);

}  // namespace orvo::ui::viewport
