#pragma once
// The drawn cursor of a pane: where it stands (pointer, hovered grip, or the snap it is pulled
// to), which form it takes (flat cross, isometric cross, projected 3D axes, or the pickbox alone),
// the aperture box and the pickbox.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <string>

namespace orvo::ui::viewport::paint {

struct CrosshairStyle {
  float aperture_size = 0.0f;  // points; 0: no aperture box
  bool show_z = false;
  std::optional<std::array<std::string, 3>> labels;
};
CrosshairStyle crosshair_style_from(float snap_radius, const settings::OptionsSettings& options);

enum class CursorForm : std::uint8_t { PickboxOnly, Cross, CrossWithGap };

// What a dimension command has picked so far (it decides whether the pickbox alone shows).
struct DimensionPicks {
  bool select_object = false;       // linear/aligned: picking the object to dimension
  bool object_picked = false;
  bool three_point = false;         // angular by three points
  bool first_object_picked = false;  // angular
  bool circle_or_arc_picked = false;  // radius, diameter, jogged
  bool arc_picked = false;            // arc length
};
CursorForm cursor_form(input::ViewportMode mode, const DimensionPicks& picks);

struct CrosshairInput {
  const core::document::ViewState* view = nullptr;
  core::paint::RectF pane;
  kit::Vec2f pointer;
  float size = 0.0f;          // half-length of an arm in points; 0 or less spans the pane
  float pickbox = 3.0f;       // points
  float snap_radius = 10.0f;  // points
  bool magnet = true;
  std::optional<kit::Vec2> snap;          // the acquired snap or tracked point (world)
  std::optional<kit::Vec2> hovered_grip;  // world; its popup closed
  CursorForm form = CursorForm::CrossWithGap;
  bool isometric = false;
  std::uint8_t iso_plane = 0;
  bool paper_layout = false;
  CrosshairStyle style;
};

// The screen point the crosshair stands on.
kit::Vec2f crosshair_position(const CrosshairInput& in);
void draw_crosshair(core::paint::Painter& painter, const CrosshairInput& in, const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
