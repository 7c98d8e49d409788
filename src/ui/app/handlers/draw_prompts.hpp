#pragma once
// The drawing input's questions and bookkeeping: the prompt of the active mode and step, whether
// the collected points complete the shape, typed points in the current UCS, and the mode entry
// that every draw-command start performs.

#include <orvo/core/document/ucs.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app::handlers {

using viewport::input::DrawState;
using viewport::input::ViewportMode;

// The member name of a mode, as log lines print it.
std::string_view draw_mode_name(ViewportMode mode);

// Sets the mode and clears the collected points, the polyline and the construction methods. A LINE
// start also empties the LINE run.
void enter_mode(DrawState& s, ViewportMode mode);

// The whole reset of a finished or cancelled command: back to the idle mode.
void reset_draw_state(DrawState& s);

std::optional<std::string> current_prompt(const DrawState& s);
bool has_enough_points(const DrawState& s);

// A typed (u, v) as a world point through the UCS; relative to the last collected point when
// `relative` and there is one. The point is appended to the collected points and returned.
kit::Vec2 push_typed_point(DrawState& s, double u, double v, bool relative, const core::document::UserCoordinateSystem& ucs);

// Appends a LINE run vertex unless it repeats the last one exactly.
void push_line_sequence(DrawState& s, kit::Vec2 p);

}  // namespace orvo::ui::app::handlers
