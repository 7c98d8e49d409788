#pragma once
// Two small grip overlays drawn just before the grip popups: the dashed band of a grip drag from
// where it started to where the grip is now, and the label naming what dragging a hovered grip
// does.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>
#include <orvo/ui/viewport/paint/grip_records.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string>

namespace orvo::ui::viewport::paint {

// Draws the band of an active drag and hands a copy of the drag to the frame; false (nothing
// drawn) when no drag is active.
bool draw_grip_drag_band(const GripDrag& drag, core::paint::Painter& painter, const core::document::ViewState& view,
                         kit::Vec2f pane_centre, const ColourScheme& scheme, ViewportFrameRequests& requests);

// What dragging the hovered grip does ("Stretch", "Radius", "Visibility", ...).
std::string grip_tooltip_label(const GripHover& hover);

// The label box next to a hovered grip whose popup is closed, when grip tips are on.
void draw_grip_tooltip(const std::optional<GripHover>& hover, core::paint::Painter& painter,
                       const ColourScheme& scheme, bool grip_tips);

}  // namespace orvo::ui::viewport::paint
