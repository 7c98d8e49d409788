#pragma once
// The render cache: one display record per entity in draw order, with a uniform grid over the
// records' boxes for picking and culling. The document owns both and rebuilds them (Document::
// update_render_cache); this header holds the record, the grid and the pure builders.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/layers.hpp>

#include <kit/hash.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::core::document {

enum class RenderKind : std::uint8_t {
  Line = 0,  // also Ray and XLine
  Polyline = 1,
  Circle = 2,
  Arc = 3,
  Text = 4,  // also AttDef
  MText = 5,
  Hatch = 6,
  Dimension = 7,
  Insert = 8,
  Table = 9,
  Point = 10,
  Solid = 11,
  Ellipse = 12,
  Spline = 13,
  MLeader = 14,
  Leader = 15,
  Other = 16,
};

// Kinds whose stored boxes may not enclose what they draw: never filed in grid cells.
constexpr bool is_unbinned_kind(RenderKind k) {
  return k == RenderKind::Dimension || k == RenderKind::Table || k == RenderKind::MLeader || k == RenderKind::Leader;
}

struct RenderCacheEntry {
  cad::entities::EntityId entity_id;
  std::int64_t sequence = 0;
  cad::entities::Point2 bounds_min, bounds_max;
  bool paper_space = false;
  bool on_defpoints = false;
  bool hidden = false;
  // The display class: the concrete kind, except that a curve or fill with a transparency of its
  // own is filed as Other so the fast per-kind paths skip it.
  RenderKind kind = RenderKind::Other;
  // The concrete kind the mesh builders draw by, whatever `kind` was filed as.
  RenderKind shape_kind = RenderKind::Other;
  std::string layer_name;
  std::string layer_key;
  float layer_lineweight = 0.0f;     // 0 when the layer does not exist
  std::uint32_t color = 0xFFFFFFFF;  // red bits 0..7, green 8..15, blue 16..23, alpha 24..31
  float pixel_width = 1.0f;          // lineweight class 1..15 or more
  std::uint8_t entity_flag = 1;      // the entity's visibility switch as stored
  std::uint8_t gate_flag = 1;        // shown under the current annotation scale
  std::uint8_t kind_flag = 0;        // the class takes its batched per-kind path
  std::array<std::uint8_t, 3> layer_color{255, 255, 255};
  bool infinite = false;

  bool operator==(const RenderCacheEntry&) const = default;
};

// Uniform grid over render-cache positions. The lists of the full build are stored flat (one
// offset per cell into one item array), so a million-cell grid costs two allocations instead of a
// million; positions filed later (incremental adds) go to small per-cell lists beside it.
struct SpatialGrid {
  std::vector<std::uint32_t> cell_offsets;  // columns * rows + 1 offsets into cell_items
  std::vector<std::uint32_t> cell_items;
  kit::HashMap<std::uint64_t, std::vector<std::uint32_t>> late_cells;  // cell index -> positions filed later
  std::vector<std::uint32_t> unbinned;
  cad::entities::Point2 origin;
  double cell_size = 1.0;
  double inv_cell_size = 1.0;
  std::uint64_t columns = 1, rows = 1;

  // A grid without entries.
  static SpatialGrid with_geometry(cad::entities::Point2 origin, double cell_size, std::uint64_t columns,
                                   std::uint64_t rows);

  // Positions filed under one cell (index = row * columns + column), in filing order.
  std::vector<std::uint32_t> cell(std::uint64_t index) const;
  // Files one record position; see the cell-count limit in the .cpp.
  void insert(std::uint32_t position, cad::entities::Point2 min, cad::entities::Point2 max, bool force_unbinned);
  // Sorted, distinct positions whose records may meet the rectangle [min, max].
  std::vector<std::uint32_t> query(cad::entities::Point2 min, cad::entities::Point2 max) const;

  bool operator==(const SpatialGrid&) const = default;
};

enum class BuildMode : std::uint8_t { Sequential, Parallel };

// The grid over `records`, or none when no record qualifies or their box has no extent.
std::optional<SpatialGrid> build_spatial_grid(std::span<const RenderCacheEntry> records, BuildMode mode);

// The display kind of an entity by its concrete type.
RenderKind render_kind_of(const cad::entities::Entity& e);
bool is_infinite_kind(const cad::entities::Entity& e);

// The world box a record takes for an entity.
cad::entities::Bounds2D render_cache_box(const cad::entities::Entity& e);

// One record as the full rebuild and the incremental add build it. `focus` is the entity an
// annotative gate lets through whatever the current scale (none: no such entity).
RenderCacheEntry build_render_cache_entry(const cad::entities::Entity& e, const LayerTable& layers, std::int64_t sequence,
                                          std::optional<cad::entities::EntityId> focus = std::nullopt);

// Screen pixel width of a lineweight in millimetres.
float pixel_width_for_lineweight(double millimetres);

// The standard 256-entry index-colour palette, (r, g, b).
const std::array<std::array<std::uint8_t, 3>, 256>& aci_palette();

}  // namespace orvo::core::document
