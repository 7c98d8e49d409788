#pragma once
// The ViewCube in a pane's corner: a shaded, labelled cube showing the view direction, ringed by
// a compass, with a home icon and a UCS drop-down under it. A click on a face, edge, corner or
// compass letter turns the view there, home returns to the plan view, a drag orbits (and may
// snap to the nearest standard direction on release). Also the view-angle helpers the cube, the
// view presets and the view transition share.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvo::ui::viewport::paint {

struct ViewCubeSettings {
  float inactive_opacity = 0.45f;
  std::uint8_t location = 0;  // 0 top right, 1 top left, 2 bottom right, 3 bottom left
  std::uint8_t size = 2;      // 64, 88, 116, 152 points when not sized automatically
  bool auto_size = true;
  bool show_ucs_menu = true;
  bool snap_to_closest_view = true;
  bool zoom_extents_after_view_change = false;
  bool use_view_transitions = true;
  bool keep_scene_upright = true;
  bool orient_to_current_ucs = true;
  bool show_compass = true;
};

// The process-wide copy, read anew every frame; the settings dialog replaces it.
ViewCubeSettings view_cube_settings();
void set_view_cube_settings(const ViewCubeSettings& settings);

// The pointer as the navigation overlays read it for one frame.
struct OverlayPointer {
  std::optional<kit::Vec2f> pointer;  // over the pane, no window above it
  bool pressed = false;               // primary button went down this frame
  bool down = false;
  bool released = false;
  bool clicked = false;               // released without having dragged
  kit::Vec2f delta{0, 0};             // movement this frame
  float dt = 1.0f / 60.0f;            // frame time step, seconds
};

// What the cube keeps between frames: its hover fade, a drag in progress, the UCS drop-down.
struct ViewCubeUi {
  float fade = 0.0f;  // 0 away .. 1 hovered, eased over 0.15 s
  bool pressed_on_cube = false;
  bool dragging = false;
  bool ucs_menu_open = false;
};

namespace cube_target {
struct Face { std::uint8_t index; bool operator==(const Face&) const = default; };
struct Corner { std::uint8_t index; bool operator==(const Corner&) const = default; };
struct Edge { std::uint8_t index; bool operator==(const Edge&) const = default; };
struct Compass { std::uint8_t index; bool operator==(const Compass&) const = default; };
struct Home { bool operator==(const Home&) const = default; };
}  // namespace cube_target
using CubeTarget = std::variant<std::monostate, cube_target::Face, cube_target::Corner, cube_target::Edge,
                                cube_target::Compass, cube_target::Home>;

namespace cube_action {
struct SetView { double azimuth = 0.0, elevation = 0.0; bool operator==(const SetView&) const = default; };
struct Home { bool operator==(const Home&) const = default; };
struct Orbit { float dx = 0.0f, dy = 0.0f; bool operator==(const Orbit&) const = default; };
struct SetUcs { std::string name; bool operator==(const SetUcs&) const = default; };
}  // namespace cube_action
using ViewCubeAction =
    std::variant<std::monostate, cube_action::SetView, cube_action::Home, cube_action::Orbit, cube_action::SetUcs>;

struct UcsMenuInput {
  std::string current = "World";
  std::vector<std::string> names;  // named systems, sorted, without "World"
};

// The cube's square in the pane.
core::paint::RectF view_cube_rect(core::paint::RectF pane, const ViewCubeSettings& settings);

// The projected cube of one frame: the eight corners on screen, and which faces look at the eye.
struct CubeProjection {
  kit::Vec2f centre;
  float scale = 0.0f;
  kit::Vec3 right, up, eye;  // drawing frame, turned by the UCS angle and the twist
  std::array<kit::Vec2f, 8> corners;
  std::array<double, 6> facing;  // normal . eye per face
  std::array<bool, 6> visible;
  kit::Vec2f project(kit::Vec3 v) const;
};
CubeProjection project_cube(core::paint::RectF cube, double azimuth, double elevation, double twist, double ucs_off);

CubeTarget cube_hit_test(const CubeProjection& p, core::paint::RectF cube, kit::Vec2f pointer, bool show_compass);

// The direction's view angles: azimuth atan2(y, x) (-pi/2 straight up or down), elevation over
// the horizontal.
std::pair<double, double> direction_angles(kit::Vec3 v);

// The nearest of the 26 standard directions (faces, edges, corners) to the eye direction.
cube_action::SetView closest_standard_view(const CubeProjection& p, double ucs_off);

// The bilinear point (u, v) of a screen quad p0..p3.
kit::Vec2f quad_point(const std::array<kit::Vec2f, 4>& quad, float u, float v);

struct ViewCubeFrame {
  ViewCubeAction action;
  bool pointer_on_control = false;  // the pointer is over the cube or its bar: a hand, and no pick
};

// Draws the cube in `cube` and reads this frame's pointer; `ucs_angle` is the current UCS's
// rotation about z.
ViewCubeFrame draw_view_cube(core::paint::Painter& painter, ViewCubeUi& ui, const OverlayPointer& input,
                             core::paint::RectF cube, const core::document::ViewState& view,
                             const ViewCubeSettings& settings, const ColourScheme& scheme, const UcsMenuInput& ucs,
                             double ucs_angle);

// Sets the angles (non-finite azimuth -pi/2, elevation +pi/2; azimuth into (-pi, pi], elevation
// clamped to +-pi/2) and rebuilds the camera vectors; the exact plan view gets the plan axes.
void set_view_angles(core::document::ViewState& view, double azimuth, double elevation);
// Orbits by a pointer movement: 0.005 rad per point, the elevation held within +-89 degrees.
void orbit_view(core::document::ViewState& view, float dx, float dy);

struct ViewTransition {
  double azimuth = 0.0, elevation = 0.0;
  bool reset_twist = false;
  bool operator==(const ViewTransition&) const = default;
};
// One frame of an animated view change: a fraction 1 - e^(-12 dt) of the remaining way (the short
// way round in azimuth), arriving within 1e-4. With transitions off the target is dropped.
// Returns true when another frame is needed.
bool advance_view_transition(core::document::ViewState& view, std::optional<ViewTransition>& target, bool off,
                             float dt);

}  // namespace orvo::ui::viewport::paint
