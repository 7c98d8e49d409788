#pragma once
// A 2D polyline of a paper-space page: thin ones as linetyped segments and bulge arcs, wide ones
// as one filled mesh with mitred or bevelled joints, a closed two-vertex polyline of half-circle
// bulges as a ring or disc, and cheap stand-ins when it covers almost no pixels.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/document/linetypes.hpp>

namespace orvo::ui::app::renderers {

// `pattern` null: continuous. `width` is the stroke width in pixels.
void draw_paper_polyline(Painter& painter, const core::document::ViewState& view, kit::Vec2f screen_centre,
                         const cad::entities::Polyline& polyline, Rgba8 colour, float width,
                         const core::document::DashPattern* pattern, double dash_scale);

}  // namespace orvo::ui::app::renderers
