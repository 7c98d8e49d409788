#pragma once
// A chain of screen points, straight or bulged segments, dashed by a pattern measured along the
// whole chain (continuous phase) or restarted at every segment, the dashes centred when the
// pattern starts with a dash.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <span>
#include <utility>
#include <vector>

namespace orvo::ui::app::renderers {

// `bulges` is used only when it holds one value per point; `pattern` holds (length in drawing
// units, pen down); `scale` is pixels per drawing unit of the pattern.
void paint_dashed_polyline(Painter& painter, std::span<const kit::Vec2f> points, std::span<const double> bulges, bool closed,
                           Rgba8 colour, float width, std::span<const std::pair<double, bool>> pattern, double scale,
                           bool continuous_phase);

// World points to the pane, each narrowed to single precision first.
std::vector<kit::Vec2f> project_points_to_screen(std::span<const kit::Vec2> points, const core::document::ViewState& view,
                                                 kit::Vec2f screen_centre);

}  // namespace orvo::ui::app::renderers
