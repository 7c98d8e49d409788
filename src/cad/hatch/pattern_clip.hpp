#pragma once
// Cutting pattern lines to a fill region, and the pattern hit test that tells whether a point lies
// on a drawn dash (so a click into the blank space between pattern lines does not pick the hatch).

#include <orvo/cad/entities/pattern_line.hpp>
#include <orvo/cad/hatch/loop_geometry.hpp>

#include <span>
#include <utility>
#include <vector>

namespace orvo::cad::hatch {

using entities::PatternLine;
using Segment2 = std::pair<Point2, Point2>;

// The pieces of the segment P0-P1 inside the rings (even-odd over all rings at once, so holes cut
// without any knowledge of nesting), in order along the segment. Both ends must lie outside every
// ring; rings of fewer than 3 points are ignored.
[[nodiscard]] std::vector<Segment2> clip_line_to_loops(Point2 p0, Point2 p1, std::span<const std::vector<Point2>> rings);

// Whether the point lies within `tolerance` (across the line) of a drawn dash of one of the line
// families (drawing axes, already scaled). `solid` is set for solid and gradient fills, which hit
// everywhere; `double_lines` adds every family turned by 90 degrees.
[[nodiscard]] bool point_on_hatch_pattern(Point2 p, double tolerance, bool solid, std::span<const PatternLine> lines,
                                          bool double_lines);

struct PatternLayoutOptions {
  bool double_lines = false;
  std::size_t max_segments = 50'000'000;  // a guard against a scale that would flood memory
};

struct PatternLayout {
  std::vector<Segment2> segments;  // dashes (a dot has equal ends), family by family, line by line
  bool truncated = false;          // the segment budget ran out, or a family had more lines than it
};

// Lays every family out across one fill region (the outer ring followed by its holes), cuts each
// line to the region exactly as clip_line_to_loops does, and splits the pieces into their dashes
// in the phase the hit test uses. Lines are extended 1.5 region diagonals either side of the
// region's centre. Edges are bucketed across each family so a line only meets the edges it can
// cross.
[[nodiscard]] PatternLayout layout_pattern_segments(std::span<const std::vector<Point2>> region,
                                                    std::span<const PatternLine> lines, const PatternLayoutOptions& options);

}  // namespace orvo::cad::hatch
