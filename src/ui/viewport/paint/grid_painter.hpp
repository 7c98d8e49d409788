#pragma once
// The drawing grid of a pane in plan view: minor lines and every n-th line as a major line, with
// adaptive spacing that keeps lines 50 to 250 points apart, clipped to the drawing limits when
// the grid stays inside them, axis-aligned, turned with a rotated UCS, or isometric.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <utility>

namespace orvo::ui::viewport::paint {

using core::paint::RectF;
using kit::Vec2f;

struct GridSettings {
  float spacing_x = 10.0f, spacing_y = 10.0f, iso_spacing = 0.0f;  // world units
  std::uint32_t major_every = 5;
  bool adaptive = true, allow_subdivision = true;
  bool isometric = false;
  bool dark_background = true;
};

// The UCS axes the grid follows (world when absent).
struct GridUcs {
  kit::Vec3 origin{0, 0, 0}, x_axis{1, 0, 0}, y_axis{0, 1, 0};
};

struct GridRequest {
  const core::document::ViewState* view = nullptr;
  GridSettings settings;
  Vec2f centre;                                   // screen position of the view centre
  std::optional<GridUcs> ucs;
  std::optional<std::array<double, 4>> limits;    // min x, min y, max x, max y (world)
  std::optional<std::pair<Rgba8, Rgba8>> colours;  // minor, major
  std::uint8_t adaptive_override = 2;             // 0 off, 1 on, 2 not set
  std::uint8_t subdivision_override = 0;          // used only with the adaptive override set
};

// Draws the grid into `clip` (narrowed to the limits when they are given and written back).
void draw_grid(core::paint::Painter& painter, RectF& clip, const GridRequest& request);

// Lines parallel to `first` through origin + k x spacing x `second`, each clipped to `clip` and
// drawn 0.5 points wide; nothing when neighbouring lines are under 3 points apart or more than
// 4001 lines would be tried.
void draw_parallel_lines(core::paint::Painter& painter, RectF clip, Vec2f origin, Vec2f first, Vec2f second,
                         float spacing, Rgba8 colour);

// Adaptive spacing in screen points: grown by n below 50, then (with subdivision) shrunk by n
// above 250.
float adapt_grid_spacing(float spacing, float n, bool adaptive, bool subdivide);

}  // namespace orvo::ui::viewport::paint
