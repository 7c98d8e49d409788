#pragma once
// The pane's corner controls besides the ViewCube: the bracketed buttons in the top-left corner
// ("[-]" tools, the view name, the visual style) with their drop-down menus, and the navigation
// bar of Pan, Zoom and Orbit buttons under the cube.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>
#include <orvo/ui/viewport/paint/view_cube.hpp>

#include <orvo/core/paint/painter.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvo::ui::viewport::paint {

struct ViewPreset {
  std::string_view name;
  double azimuth, elevation;
};
// Top, Bottom, Front, Back, Left, Right, SW, SE, NE, NW Isometric.
const std::array<ViewPreset, 10>& view_presets();
// The visual styles by their stored index: "2D Wireframe" .. "X-ray".
const std::array<std::string_view, 10>& visual_style_names();

// The preset a view shows (within 1e-9), else "Custom View"; a twisted view is always custom.
std::string_view current_view_name(double azimuth, double elevation, float twist);

namespace control_result {
struct SetView { std::uint8_t preset; bool operator==(const SetView&) const = default; };
struct SetVisualStyle { std::uint8_t style; bool operator==(const SetVisualStyle&) const = default; };
struct ToggleViewCube { bool operator==(const ToggleViewCube&) const = default; };
}  // namespace control_result
using ViewportControlResult =
    std::variant<std::monostate, control_result::SetView, control_result::SetVisualStyle, control_result::ToggleViewCube>;

// Which drop-down is open (0 tools, 1 view, 2 style), kept between frames.
struct ViewportControlsUi {
  std::optional<std::uint8_t> open_menu;
};

struct ControlsFrame {
  ViewportControlResult result;
  bool pointer_on_control = false;
};

// The three buttons from (x, y), each 6 points wider and 4 taller than its label, 2 apart, and the
// open menu under its button.
ControlsFrame draw_viewport_controls(core::paint::Painter& painter, ViewportControlsUi& ui, const OverlayPointer& input,
                                     kit::Vec2f at, std::string_view view_name, std::uint8_t visual_style,
                                     bool view_cube_on, const ColourScheme& scheme);

struct NavBarUi {
  float fade = 0.0f;
};

struct NavBarFrame {
  std::optional<std::string_view> command;  // "PAN", "ZOOM" or "3DORBIT"
  bool pointer_on_control = false;
};

// The bar's rectangle: 30 x 98, centred under the cube (over it in a bottom corner), kept 4
// points inside the pane.
core::paint::RectF nav_bar_rect(core::paint::RectF cube, core::paint::RectF pane, const ViewCubeSettings& settings);

NavBarFrame draw_nav_bar(core::paint::Painter& painter, NavBarUi& ui, const OverlayPointer& input,
                         core::paint::RectF cube, core::paint::RectF pane, const ViewCubeSettings& settings,
                         const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
