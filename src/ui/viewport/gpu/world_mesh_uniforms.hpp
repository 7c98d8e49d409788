#pragma once
// The world mesh's uniform data, computed without touching GL: the view block every pipeline
// reads and the render block of the lit (rendered) face pipeline, byte for byte as the shader's
// std140 blocks, and the pane view they are filled from.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>
#include <orvo/ui/viewport/paint/frame_handoff.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport::gpu {

struct ViewUniform {
  std::array<float, 16> view_proj{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  std::array<float, 2> screen_size{1, 1};      // logical points
  std::array<float, 2> view_center{0, 0};      // view centre minus the mesh origin
  std::array<float, 2> viewport_center{0, 0};  // logical points from the top-left corner
  std::array<float, 2> view_twist{1, 0};       // cos, sin
  std::array<float, 4> color_override{0, 0, 0, 0};
  float zoom = 1.0f;  // logical points per world unit
  float use_matrix = 0.0f, depth_mode = 0.0f, shade_mode = 0.0f, color_boost = 0.0f, edge_mono = 0.0f;
  float hairline_snap = 0.0f, px_per_point = 1.0f;
};
static_assert(sizeof(ViewUniform) == 144 && offsetof(ViewUniform, screen_size) == 64 &&
              offsetof(ViewUniform, color_override) == 96 && offsetof(ViewUniform, zoom) == 112 &&
              offsetof(ViewUniform, px_per_point) == 140);

// One light of the render block: position (xyz relative to the mesh origin, w kind), direction of
// travel (w range, 0 unlimited), colour times intensity (w cosine of the inner cone), and the
// cosine of the outer cone.
struct RenderLight {
  std::array<float, 4> position{0, 0, 0, 0};
  std::array<float, 4> direction{0, 0, -1, 0};
  std::array<float, 4> color{0, 0, 0, 0};
  std::array<float, 4> params{0, 0, 0, 0};
};
static_assert(sizeof(RenderLight) == 64);

inline constexpr std::size_t kMaxRenderLights = 8;

struct RenderUniform {
  std::array<float, 4> ambient{1, 1, 1, 0.28f};
  std::array<float, 4> view_dir{0, 0, 1, 0};
  std::array<float, 4> material{0.5f, 32, 1, 0};
  std::array<float, 4> light_count{0, 0, 0, 0};
  std::array<RenderLight, kMaxRenderLights> lights{};
};
static_assert(sizeof(RenderUniform) == 576 && offsetof(RenderUniform, lights) == 64);

// The view and switches of one pane's draw.
struct FrameView {
  kit::Vec2 view_center{};        // world
  double zoom = 1.0;              // logical points per world unit
  float twist = 0.0f;             // radians
  std::uint32_t width_px = 1, height_px = 1;
  float px_per_point = 1.0f;
  std::optional<std::array<std::uint32_t, 4>> scissor{};  // x, y, w, h in pixels from the top-left
  bool tint_all = false;                                // the whole mesh in the selection colour
  bool suppress_lines = false;
  float shade_mode = 0.0f, edge_mono = 0.0f;
  bool color_boost = false;
  // 3D path: the view angles, target height, distance and perspective of the matrix.
  bool three_d = false, depth = false, perspective = false;
  double azimuth = 0.0, elevation = 0.0, target_height = 0.0, camera_distance = 1000.0;
  std::array<float, 4> selection_color{0.314f, 0.706f, 1.0f, 1.0f};
  // World-space scene lights (the first 8 are used); none: the built-in key and fill lights.
  std::vector<paint::SceneLight> lights{};
  // 0 for the first pane; pane n draws with its own uniform buffers, so panes prepared in one
  // frame keep their own views.
  std::uint32_t pane = 0;
  // The draw ranges this view needs (culled to what it shows); none: every installed range.
  std::optional<std::vector<mesh::DrawRange>> ranges{};
};

// The view block of a frame for a mesh rebased on `origin`; `snap_guard_length` (world units) is
// the spacing that snapping lines to pixel centres must keep apart.
ViewUniform view_uniform(const FrameView& view, kit::Vec2 origin,
                         float snap_guard_length = std::numeric_limits<float>::infinity());

// The render block: ambient, the eye direction of the view's matrix (+Z on the 2D path), the
// material, and the first 8 scene lights rebased on `origin`. More than 8 lights log a warning.
RenderUniform render_uniform(std::span<const paint::SceneLight> lights, kit::Vec2 origin, const ViewUniform& view);

}  // namespace orvo::ui::viewport::gpu
