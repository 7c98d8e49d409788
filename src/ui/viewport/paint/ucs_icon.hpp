#pragma once
// The UCS icon of a pane: the paper-space triangle on a layout, else X and Y arrows (or three
// projected arrows in a 3D view) with a base marker, in world or user-UCS colours.

#include <orvo/ui/viewport/paint/grid_painter.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string_view>

namespace orvo::ui::viewport::paint {

struct UcsIconSettings {
  bool at_origin = false;
  float line_width = 1.5f;  // points
  float size = 50.0f;       // points
  bool three_d = true;
  bool custom_colour = false;
  core::paint::Rgba8 model_colour{255, 255, 255, 255};
  core::paint::Rgba8 layout_colour{17, 72, 241, 255};
};

// One icon axis from `origin` along unit screen direction `dir`: shadowed shaft, head, label box.
void draw_axis_arrow(core::paint::Painter& painter, kit::Vec2f origin, kit::Vec2f dir, float length, float head,
                     float width, core::paint::Rgba8 colour, std::string_view label);

void draw_ucs_icon(core::paint::Painter& painter, const core::document::ViewState& view, core::paint::RectF pane,
                   const std::optional<GridUcs>& ucs, bool paper_layout, const UcsIconSettings& settings);

}  // namespace orvo::ui::viewport::paint
