#pragma once
// Small document operations the screens share: select all, a typed corner, zoom to the limits.

#include <orvo/core/document/document.hpp>

#include <optional>
#include <string_view>
#include <utility>

namespace orvo::ui::app {

class App;

// Selects every entity of the store; the selection generation advances even when it is empty.
void select_all(core::document::Document& doc);

// "x,y": two numbers, each trimmed; pieces after the second are not looked at.
std::optional<std::pair<double, double>> parse_point_pair(std::string_view text);

// Fits [min, max] into a view of width x height: zoom = the smaller ratio times 0.95, clamped to
// the view's zoom range; centre = the rectangle's middle.
void zoom_to_rect(core::document::ViewState& view, kit::Vec2 min, kit::Vec2 max, double width, double height);

// Fits the view to the drawing limits (model or current layout); false when they are empty or
// inverted or there is no drawing. Keeps the old view for ZOOM Previous and reports the zoom.
bool zoom_to_limits(App& app);

}  // namespace orvo::ui::app
