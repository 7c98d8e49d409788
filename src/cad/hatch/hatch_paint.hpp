#pragma once
// Painting a hatch straight onto the screen: ring and region fills as triangle meshes, clipped
// pattern pieces with their dashes, and the fade that makes lines shorter than a pixel fainter
// instead of letting them flicker. Colours are the painter's straight-alpha Rgba8.

#include <orvo/cad/hatch/pattern_clip.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/function_ref.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad::hatch {

using core::paint::Painter;
using core::paint::Rgba8;
using WorldToScreen = kit::FunctionRef<kit::Vec2f(Point2)>;

// Paints the ring's interior (either orientation) as one mesh in the colour with alpha forced to
// 255. Nothing for fewer than 3 points or a ring the triangulator cannot split.
void paint_ring_fill(Painter& painter, WorldToScreen to_screen, std::span<const Point2> ring, Rgba8 color);

// A fill region with its holes in one mesh; `color_at` gives each vertex its colour from its
// world position (a solid colour or a gradient).
void paint_region_fill(Painter& painter, WorldToScreen to_screen, std::span<const Point2> outer,
                       std::span<const std::vector<Point2>> holes, kit::FunctionRef<Rgba8(Point2)> color_at);

// Colour of a linear gradient from `from` to `to` along the direction `angle` (radians) across
// the box [lo, hi]: the box's far side along the direction has `to`.
struct LinearGradient {
  Point2 lo, hi;
  double angle = 0.0;
  Rgba8 from, to;
  [[nodiscard]] Rgba8 at(Point2 p) const;
};

// Paints one clipped pattern piece with its dash list, the pattern starting afresh at P0:
// positive dash, negative gap, zero a dot. An empty list paints a continuous line.
void paint_dashed_line(Painter& painter, WorldToScreen to_screen, Point2 p0, Point2 p1, std::span<const double> dashes,
                       Rgba8 color);

// Paints laid-out pattern segments (already dashed) as 0.5 px lines, dots as dots; the fade
// settings are read once for the whole batch.
void paint_pattern_segments(Painter& painter, WorldToScreen to_screen, std::span<const Segment2> segments, Rgba8 color);

// Fades a line shorter than one pixel in proportion to its screen length, not below the floor;
// alpha stays in 1..255. Unchanged when the fade is off.
[[nodiscard]] Rgba8 subpixel_fade_color(kit::Vec2f p0, kit::Vec2f p1, Rgba8 color);
[[nodiscard]] Rgba8 subpixel_fade_color_with(kit::Vec2f p0, kit::Vec2f p1, Rgba8 color, bool enabled, float floor);

// The process-wide fade settings, read from ORVO_SUBPIXEL_FADE (on only for exactly "1") and
// ORVO_SUBPIXEL_FADE_FLOOR (default 0.25, clamped to 0..1) on first use and kept.
[[nodiscard]] bool subpixel_fade_enabled();
[[nodiscard]] float subpixel_fade_floor();
// How a floor setting's text is read: unset or not a number gives 0.25.
[[nodiscard]] float parse_subpixel_fade_floor(const std::optional<std::string>& text);

}  // namespace orvo::cad::hatch
