#pragma once
// Window, crossing and lasso membership: a window takes an entity lying wholly inside the area, a
// crossing one that is partly inside or crosses its boundary. Results keep the render-cache order
// and never change the selection set.

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/hash.hpp>
#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

namespace orvo::ui::viewport::selection {

using cad::entities::EntityId;
using ScreenSegment = std::array<float, 4>;  // x1, y1, x2, y2

// Entities of the current layout's space whose box overlaps [min, max], asked crosses_window
// (crossing) or inside_window (window).
std::vector<EntityId> entities_in_world_rect(const core::document::Document& doc, kit::Vec2 min, kit::Vec2 max,
                                             bool crossing);

// Screen outlines per entity for one view, reused across the frames of a drag.
struct OutlineCache {
  std::unordered_map<EntityId, std::vector<ScreenSegment>, kit::Hash> outlines;  // empty list: no outline
  std::uint64_t view_fingerprint = 0;
  std::size_t outline_requests = 0;  // outlines computed (not served from the cache)
};

// The lasso's 32 px edge grid.
struct LassoGrid {
  float min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // the lasso's screen box
  float cell = 32.0f;
  std::size_t columns = 0, rows = 0;
  std::vector<std::vector<std::uint32_t>> cells;
  static LassoGrid build(const std::vector<kit::Vec2f>& polygon);
};

bool point_in_lasso(const std::vector<kit::Vec2f>& polygon, kit::Vec2f p);  // nonzero winding
bool lasso_crosses_segment(const LassoGrid& grid, const std::vector<kit::Vec2f>& polygon, ScreenSegment s);
bool segments_satisfy_lasso(bool crossing, const std::vector<kit::Vec2f>& polygon, const LassoGrid& grid,
                            const std::vector<ScreenSegment>& segments);

// The lasso's entities. `lasso` holds world points; `pane_centre` is the pane's screen centre
// (none: empty result). The cache is emptied when the view changed since its last use.
std::vector<EntityId> select_by_lasso(const core::document::ViewState& view, std::optional<kit::Vec2f> pane_centre,
                                      const std::vector<kit::Vec2>& lasso, const core::document::Document& doc,
                                      bool crossing, OutlineCache& cache);

// An entity's outline as world segments (curves sampled under a fixed chord tolerance).
std::vector<std::array<kit::Vec2, 2>> entity_world_outline(const cad::entities::Entity& e);

}  // namespace orvo::ui::viewport::selection
