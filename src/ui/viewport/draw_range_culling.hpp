#pragma once
// Which parts of the world mesh a pane needs: the mesh's chunks (boxes of consecutive entities,
// a fine list and a coarse one for far-out views) are tested against the visible world rectangle
// and the ranges of the survivors joined, adjacent ranges of one kind merged, so the GPU switches
// pipelines and issues draws as rarely as possible.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/ui/viewport/mesh/vertex_formats.hpp>
#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport {

struct MeshChunk {
  std::array<double, 4> bounds{0, 0, 0, 0};  // min x, min y, max x, max y (world)
  std::uint32_t line_first = 0;
  std::int32_t line_count = 0;
  std::uint32_t fill_first = 0;  // byte offset into the fill indices
  std::int32_t fill_count = 0;
  std::uint32_t thick_first = 0;
  std::int32_t thick_count = 0;
  std::uint32_t point_first = 0;
  std::int32_t point_count = 0;
};

struct CullingInput {
  std::span<const MeshChunk> fine;
  std::span<const MeshChunk> coarse;
  double coarse_threshold = 0.0;  // world length; the coarse list serves views where it is under 2 points
  double zoom = 1.0;              // points per world unit
  std::array<double, 4> visible{0, 0, 0, 0};
  std::optional<std::uint32_t> point_density;  // thousandths, when the point-cloud density switch is on
  std::span<const mesh::DrawRange> complete;   // the whole mesh as one list (may be empty)
  std::span<const mesh::DrawRange> always;     // drawn in every view
};

inline constexpr std::size_t kMaxCulledRanges = 64;

// The ranges of the chunks whose boxes meet the visible rectangle; past 64 ranges the complete
// list (when there is one) is cheaper to draw.
std::vector<mesh::DrawRange> cull_draw_ranges(const CullingInput& input);

// One world box per entity range of `mesh` holding its record's box and every line, stroke and
// point vertex drawn for it: the boxes of some records (dimension texts, table cells, leaders)
// do not reach over all they draw, and culling by them would drop visible geometry.
// `first` skips the ranges before it (their boxes are known).
std::vector<std::array<double, 4>> entity_cull_boxes(const mesh::WorldMesh& mesh, std::size_t first = 0);

// The ranges of `mesh` a plan view over `pane` needs, each entity a chunk of its own (boxed by
// `boxes` when it holds one per entity range, else by the ranges' own boxes) and the lineweight
// groups always drawn; none when the whole list serves as well (other views, where geometry off
// the construction plane may show anywhere, or nothing culled away).
std::optional<std::vector<mesh::DrawRange>> pane_draw_ranges(const mesh::WorldMesh& mesh,
                                                             const core::document::ViewState& view,
                                                             core::paint::RectF pane,
                                                             std::span<const std::array<double, 4>> boxes = {});

}  // namespace orvo::ui::viewport
