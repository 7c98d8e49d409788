#pragma once
// The drawing area's GPU paint of the world mesh. The mesh follows the active drawing: rebuilt
// when the drawing, its epoch or its entity count changed; the last three builds are kept, so
// returning to a recent state needs no build; small drawings are built at once, large ones on a
// background thread while the previous mesh stays on screen. Each frame places one payload (the
// mesh and the view) in the GUI's draw list for the GPU pass to upload and draw. Without a GPU
// handler the area keeps its 2D paint.

#include <orvo/core/document/open_documents.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/platform/paint_callback.hpp>
#include <orvo/ui/viewport/mesh/selection_overlay.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>
#include <orvo/ui/viewport/paint/frame_handoff.hpp>

#include <kit/channel.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::ui::viewport {

struct WorldMeshPaint final : platform::PaintCallback {
  std::shared_ptr<const mesh::WorldMesh> mesh;
  std::uint64_t mesh_serial = 0;  // changes with every mesh installed
  kit::Vec2 view_center;          // world
  double zoom = 1.0;              // points per world unit
  float twist = 0.0f;
  bool three_d = false;
  double azimuth = 0.0, elevation = 0.0;
  double plane_z = 0.0;  // the construction plane the 3D projection turns about
  paint::FrameShading shading;
  std::vector<paint::SceneLight> lights;
  std::uint32_t pane = 0;  // 0 for the first or only pane
  // The mesh is the one of serial `append_base_serial` with line vertices added from
  // `append_first` on: a GPU holding that mesh uploads only the new vertices. 0: no such base.
  std::uint64_t append_base_serial = 0;
  std::uint32_t append_first = 0;
  // Outlines of a large selection, drawn over the mesh in the selection colour, and the tint of a
  // selection that covers the whole drawing; `overlay_serial` changes with every new overlay.
  std::shared_ptr<const std::vector<mesh::WorldLineVertex>> selection_overlay;
  std::uint64_t overlay_serial = 0;
  bool select_all = false;
  // The ranges of `mesh` this view needs; none: all of them.
  std::optional<std::vector<mesh::DrawRange>> ranges;
};

// Which state of which drawing a mesh was built for.
struct WorldMeshKey {
  const void* document = nullptr;
  std::uint64_t epoch = 0;
  std::size_t count = 0;
  bool operator==(const WorldMeshKey&) const = default;
};

struct WorldMeshBuildMessage {
  WorldMeshKey key;
  std::shared_ptr<const mesh::WorldMesh> mesh;  // none: the drawing moved on before the build ran
};

inline constexpr std::size_t kWorldMeshCacheSize = 3;
inline constexpr std::size_t kSynchronousBuildLimit = 20000;  // entities

struct WorldMeshState {
  std::shared_ptr<const mesh::WorldMesh> mesh;  // installed
  std::optional<WorldMeshKey> installed;
  std::uint64_t serial = 0;
  // Set when the installed mesh is the previous one with entities appended (see WorldMeshPaint).
  std::uint64_t append_base_serial = 0;
  std::uint32_t append_first = 0;
  mesh::SelectionOverlay overlay;
  std::deque<std::pair<WorldMeshKey, std::shared_ptr<const mesh::WorldMesh>>> cache;  // oldest first
  std::optional<kit::Receiver<WorldMeshBuildMessage>> build;
  std::optional<WorldMeshKey> in_flight;
  std::size_t synchronous_limit = kSynchronousBuildLimit;
  // Culling boxes of the installed mesh's entity ranges, measured for the mesh of `cull_serial`.
  std::vector<std::array<double, 4>> cull_boxes;
  std::uint64_t cull_serial = 0;
};

struct RefreshResult {
  bool installed = false;  // a different mesh is installed now
  bool waiting = false;    // a background build is running: ask for another frame
};

// Keeps the installed mesh in step with the active drawing (see above), and the selection overlay
// with the drawing's selection. Takes the documents' locks itself; call without holding them.
RefreshResult refresh_world_mesh(WorldMeshState& state, const core::document::SharedDocuments& docs);

// The ranges of the installed mesh a plan view over `pane` needs (see pane_draw_ranges); none when
// everything is drawn. The culling boxes are measured once per installed mesh, and only for the
// appended entities when the mesh grew by an append.
std::optional<std::vector<mesh::DrawRange>> culled_mesh_ranges(WorldMeshState& state,
                                                               const core::document::ViewState& view,
                                                               core::paint::RectF pane);

// The payload for the installed mesh seen through `view`, shaded and lit as `shading` and `lights` say.
std::shared_ptr<WorldMeshPaint> world_mesh_payload(const WorldMeshState& state, const core::document::ViewState& view,
                                                   const paint::FrameShading& shading = {},
                                                   std::vector<paint::SceneLight> lights = {});

}  // namespace orvo::ui::viewport
