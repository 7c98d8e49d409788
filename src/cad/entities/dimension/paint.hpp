#pragma once
// Screen-space arrowheads of the dimension painter drawing.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/core/paint/painter.hpp>
#include <orvo/core/paint/screen_map.hpp>

namespace orvo::cad::entities {

// A filled triangle 8 px long and 6 px wide with its tip at `tip` and its body towards
// `reference`; nothing when the two fall within a pixel of each other.
void paint_screen_arrow(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, Point2 tip,
                        Point2 reference, core::paint::Rgba8 color);

}  // namespace orvo::cad::entities
