#pragma once
// A straight drawing segment painted with gaps where break segments lie on it: the dimension
// break gaps of extension and dimension lines.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/bounds.hpp>

#include <span>
#include <utility>

namespace orvo::ui::app::renderers {

// Pieces are drawn in order from a to b. A break counts only when both its points lie on the
// segment's line (within 1e-6 of its length, at least 1e-9); a zero-length segment or an empty
// break list is drawn whole.
void draw_segment_with_breaks(Painter& painter, const PointMapping& mapping, kit::Vec2 a, kit::Vec2 b,
                              std::span<const std::pair<cad::entities::Point2, cad::entities::Point2>> breaks,
                              core::paint::Stroke stroke);

}  // namespace orvo::ui::app::renderers
