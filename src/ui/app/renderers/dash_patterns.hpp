#pragma once
// Non-continuous linetypes on screen: curves cut into their dashes in drawing units (segments,
// arcs and circles, bulged polyline segments, ellipse arcs), then projected and stroked. Where a
// curve is at least one period long and the pattern starts with a dash, the pattern is centred so
// that both ends carry equal partial dashes.

#include <orvo/ui/app/renderers/strokes.hpp>
#include <orvo/ui/app/renderers/world_plane.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvo::ui::app::renderers {

struct DashSegment {
  double length = 0.0;  // drawing units before scaling; the sign is ignored
  bool pen_down = true;
};

using DashPolyline = std::vector<kit::Vec2>;

std::vector<std::pair<kit::Vec2, kit::Vec2>> dash_line(kit::Vec2 p1, kit::Vec2 p2, std::span<const DashSegment> pattern,
                                                       double scale);
// Counter-clockwise from `start` to `end` (radians); equal angles give the full circle.
std::vector<DashPolyline> dash_arc(kit::Vec2 centre, double r, double start, double end, std::span<const DashSegment> pattern,
                                   double scale);
std::vector<DashPolyline> dash_bulge_segment(kit::Vec2 p1, kit::Vec2 p2, double bulge, std::span<const DashSegment> pattern,
                                             double scale);
std::vector<DashPolyline> dash_ellipse_arc(kit::Vec2 centre, kit::Vec2 major, double ratio, double start, double end,
                                           std::span<const DashSegment> pattern, double scale);

// Segments of a full circle of radius r under the thread's chord tolerance (24 to 512; 8 for a
// vanishing radius).
std::uint32_t arc_segments_per_turn(double r);

// A line painted through the three stroke layers: dashed by the pattern when it yields dashes,
// else solid.
void draw_dashed_line_layers(core::paint::Painter& painter, const PointMapping& mapping,
                             const std::optional<std::vector<DashSegment>>& pattern, double scale, kit::Vec2 p1, kit::Vec2 p2,
                             const StrokeLayer& l1, const StrokeLayer& l2, const StrokeLayer& l3);

}  // namespace orvo::ui::app::renderers
