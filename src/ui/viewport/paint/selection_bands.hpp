#pragma once
// The bands of a selection gesture and of ZOOM Window: the window or crossing rectangle, the
// lasso (filled by scanlines, outlined), and the zoom rectangle from its first corner to the
// pointer.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <vector>

namespace orvo::ui::viewport::paint {

struct SelectionBands {
  std::optional<std::array<float, 4>> rect;  // screen min x, min y, max x, max y
  bool crossing = false;                     // the rectangle or lasso selects by crossing
  std::vector<kit::Vec2> lasso;              // world, in drawing order
  std::optional<kit::Vec2f> zoom_corner;     // first corner of a zoom window (screen)
  bool area_effect = true;                   // fill the lasso
  std::uint32_t area_opacity = 25;           // 25: the scheme's fill alpha; capped at 100
};

// The lasso fill: horizontal spans every 2 points, even-odd, as one triangle mesh (empty when
// there is nothing to fill).
struct LassoFill {
  std::vector<core::paint::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
};
LassoFill lasso_fill(std::span<const kit::Vec2f> pts, core::paint::Rgba8 colour);

// Draws whichever bands are present: rectangle, lasso, then the zoom rectangle to `pointer`.
void draw_selection_bands(core::paint::Painter& painter, const SelectionBands& bands,
                          const core::document::ViewState& view, kit::Vec2f pane_centre,
                          std::optional<kit::Vec2f> pointer, const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
