#pragma once
// The menus a grip opens next to itself: edit modes of arc-midpoint, polyline, spline and
// dimension grips, and the state lists of dynamic-block visibility and lookup grips. Each frame
// a menu is drawn and then this frame's keys and clicks are applied: a choice starts a one-item
// grip drag, writes a one-shot frame request, or only changes a remembered default.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>
#include <orvo/ui/viewport/paint/grip_records.hpp>

#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::viewport::paint {

enum class MouseButton : std::uint8_t { Primary, Secondary, Middle };

// This frame's input as the menus read it.
struct GripPopupInput {
  std::optional<kit::Vec2f> pointer;  // screen points
  std::string keys;                   // keys pressed this frame (repeats included): 'A'..'Z', '1'..'9'
  bool escape = false;
  std::vector<MouseButton> clicks;    // completed clicks (press and release without a drag), in order

  bool pressed(char key) const { return keys.find(key) != std::string::npos; }
};

// One menu row: the default row filled as selected, else the hovered row lighter; the label 8
// points in from the left.
void draw_menu_row(core::paint::Painter& painter, const ColourScheme& scheme, core::paint::RectF row,
                   std::string_view label, bool hovered, bool selected);

// Draws and operates the open popup of `grips.hover` (nothing unless one is open and its kind has
// a popup).
void draw_grip_popup(GripRecords& grips, core::paint::Painter& painter, const ColourScheme& scheme,
                     const GripPopupInput& input, ViewportFrameRequests& requests);

}  // namespace orvo::ui::viewport::paint
