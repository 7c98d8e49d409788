#pragma once
// Tiled panes of the drawing area: configurations by code (and their environment names), the
// tiles each gives, the standard 3D views of a tiling, and the screen rectangle of a pane.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo::ui::viewport {

struct Viewport;

struct Pane {
  core::paint::RectF rect;  // fractions 0..1 of the drawing area, y down
  core::document::ViewState view;
};

// A configuration name ("2v", "threeright", "4" ...), reduced to ASCII letters and digits and
// lower-cased before matching; none when it names nothing.
std::optional<std::uint8_t> parse_viewport_configuration(std::string_view text);

// The tiles of a configuration code in the unit square; codes 0 and 1 (single) give none.
std::vector<core::paint::RectF> configuration_tiles(std::uint8_t code);

// Replaces the panes by the code's tiles, each with a copy of the current view; the active pane
// stays when still valid, else 0. Codes 0 and 1 remove every pane.
void apply_viewport_configuration(Viewport& vp, std::uint8_t code);

// Standard views per pane (plan, front, side, iso by the pane count), fitted to `extents` when
// given; then the active pane's view becomes the viewport's view.
void setup_panes_3d(Viewport& vp, std::optional<core::paint::RectF> extents, kit::Vec2f area_size);

// The pane's rectangle on screen inside `area`.
core::paint::RectF pane_screen_rect(const Pane& pane, core::paint::RectF area);

}  // namespace orvo::ui::viewport
