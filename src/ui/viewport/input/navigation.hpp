#pragma once
// Wheel zoom and view navigation maths: the zoom factor of a frame's wheel events, zooming about
// a screen point, and orbiting the view. GUI-free: the pane feeds events and positions in.

#include <orvo/core/document/view_state.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <span>

namespace orvo::ui::viewport::input {

enum class WheelUnit : std::uint8_t { Points, Lines, Pages };
struct WheelEvent {
  WheelUnit unit = WheelUnit::Lines;
  float dy = 0.0f;
};

// The zoom factor of one frame's wheel events: none when they sum to 0. Points count 1/50 of a
// line; `reverse_zoom` turns the direction; without the proportional flag one fixed step per frame.
std::optional<float> wheel_zoom_factor(std::span<const WheelEvent> events, bool reverse_zoom, bool proportional);

// True for the plan view: azimuth exactly -pi/2 and elevation exactly +pi/2.
bool is_plan_view(const core::document::ViewState& v);

// Screen point (pixels, y down) to world, and back, for a pane centred at `pane_centre`. The plan
// view turns by the twist; other views go through the camera basis.
kit::Vec2 screen_to_world(const core::document::ViewState& v, kit::Vec2f screen, kit::Vec2f pane_centre);
kit::Vec2f world_to_screen(const core::document::ViewState& v, kit::Vec2 world, kit::Vec2f pane_centre);

// Multiplies the zoom by `factor` within its limits, keeping the world point under `screen` fixed.
void zoom_about(core::document::ViewState& v, kit::Vec2f screen, kit::Vec2f pane_centre, float factor);

// Turns the view about its centre by a pointer movement in points (0.005 rad per point).
void orbit(core::document::ViewState& v, float dx, float dy);

// Moves the view so that the drawing follows a pointer movement of `delta` screen pixels.
void pan_by_pixels(core::document::ViewState& v, kit::Vec2f delta);

enum class PointerIcon : std::uint8_t { Default, Grabbing, Move };

// One frame of the pane's pointer state, as the navigation reads it.
struct NavigationInput {
  bool pointer_over = false;  // the pointer is over the drawing area
  kit::Vec2f cursor_screen;
  kit::Vec2f pane_centre;
  std::span<const WheelEvent> wheel;
  bool proportional_wheel = false;
  bool reverse_zoom = false;
  bool shift = false;
  bool dragging = false, middle_down = false;
  kit::Vec2f pointer_delta;       // this frame's movement in pixels
  float layer_scale = 1.0f;       // the pane layer's transform scale (1 without one)
  bool model_space = true;        // the active layout is model space (or there is no document)
};

struct NavigationResult {
  bool middle_navigated = false;
  PointerIcon icon = PointerIcon::Default;
};

// Wheel zoom about the cursor while the pointer is over the area; a middle-button drag pans, or
// with Shift in model space orbits.
NavigationResult wheel_and_drag_navigation(core::document::ViewState& v, const NavigationInput& in);

}  // namespace orvo::ui::viewport::input
