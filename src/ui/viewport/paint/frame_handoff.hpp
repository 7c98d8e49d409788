#pragma once
// What a pane hands the GPU world mesh besides the view: the shading and edge modes its visual
// style asks for, whether the matrix (3D) path and depth test are used, the colour boost, and the
// scene lights (the drawing's light entities when rendered, and the sun above the horizon).

#include <orvo/ui/viewport/paint/sun_position.hpp>

#include <orvo/core/document/view_state.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::paint {

// The fields of a visual style that shading reads.
struct VisualStyleRecord {
  std::int32_t edge_colour_mode = 0;  // 0: entity colours; otherwise monochrome edges
  float face_opacity = 100.0f;        // percent
  bool depth = false;
  std::uint8_t face_style = 2;        // 0 lit, 1 warm-cool, 2 none
  std::uint8_t material_display = 0;  // non-zero: materials on
  std::uint8_t face_colour_mode = 0;  // 0 normal, 1 monochrome, 2 tint, 3 grey
};

// The built-in styles by kind: "2D Wireframe", "Wireframe", "Hidden", "Shaded", "Shaded with
// edges", "Realistic", "Conceptual", "Shades of Gray", "Sketchy", "X-ray"; other kinds as the first.
VisualStyleRecord builtin_visual_style(std::uint8_t kind);

struct FrameShading {
  bool use_matrix = false;  // the 3D path: every non-plan view, and a plan view whose style asks for depth
  float shade_mode = 0.0f;  // 0 no faces, 1 lit, 2 warm-cool, 3 greys, 4 X-ray, 5 rendered
  float edge_mono = 0.0f;   // 0 entity colours, 1 white edges, 2 near-black edges
  bool depth_faces = false;
  bool color_boost = false;
};
// `boost` is the ORVO_COLOR_BOOST switch; it applies on a dark background only.
FrameShading frame_shading(const VisualStyleRecord& style, bool plan_view, bool dark_background, bool boost);
// ORVO_COLOR_BOOST is exactly "1" (read once per process).
bool colour_boost_switch();

enum class SceneLightKind : std::uint8_t { Distant = 0, Point = 1, Spot = 2 };
struct SceneLight {
  std::array<float, 3> position{0, 0, 0};   // world
  std::array<float, 3> direction{0, 0, -1};  // the way the light travels, unit length
  std::array<float, 3> colour{1, 1, 1};
  float intensity = 1.0f;
  float cone_inner = 0.0f, cone_outer = 0.0f;  // radians
  SceneLightKind kind = SceneLightKind::Distant;
};
// The drawing's lights when the shading is rendered (5), then the sun when it is on and up.
std::vector<SceneLight> scene_lights(const core::document::Document* doc, float shade_mode, const SunSettings& sun);

}  // namespace orvo::ui::viewport::paint
