#pragma once
// A whole hatch entity through the fill pipeline: loops to rings, rings to fill regions by island
// style, then a solid or gradient mesh per region, or the pattern families cut to each region and
// painted as dashes. Also the pick test that ignores the blank space between pattern lines.

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/hatch/hatch_paint.hpp>

#include <vector>

namespace orvo::cad::hatch {

// One fill area: an outer ring and the rings cut out of it.
struct FillArea {
  std::vector<Point2> outer;
  std::vector<std::vector<Point2>> holes;
};

// The hatch's fill areas: boundary rings (seed points included) grouped by its island style, the
// external flags taken from each ring's loop.
[[nodiscard]] std::vector<FillArea> hatch_fill_areas(const entities::Hatch& hatch);

// The pattern segments of the hatch (dashes, in drawing units), area by area.
[[nodiscard]] PatternLayout hatch_pattern_layout(const entities::Hatch& hatch, std::span<const FillArea> areas);

// Paints the hatch: solid fills in `color`, gradients from their two colours along their angle,
// patterns as 0.5 px dashes in `color`.
void paint_hatch(Painter& painter, WorldToScreen to_screen, const entities::Hatch& hatch, Rgba8 color);

// True when the point lies inside a fill area and, for a pattern hatch, on a drawn dash within
// `tolerance`.
[[nodiscard]] bool hatch_pick(const entities::Hatch& hatch, Point2 p, double tolerance);

}  // namespace orvo::cad::hatch
