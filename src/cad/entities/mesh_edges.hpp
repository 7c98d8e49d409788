#pragma once
// What the polyface and polygon mesh kinds share: 2D edge segments, the derived box and the
// segment-list drawing and picking.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <utility>
#include <vector>

namespace orvo::cad::entities {

using Edge2 = std::pair<Point2, Point2>;
using Edge3 = std::pair<kit::Vec3, kit::Vec3>;

// The box of the points; all zeros without points.
Bounds2D mesh_bounds(const std::vector<Point2>& vertices);
void draw_edges(const std::vector<Edge2>& edges, core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                core::paint::Rgba8 color, bool highlighted);
bool edges_hit(const std::vector<Edge2>& edges, Point2 p, double tolerance);
// The first 100 vertices as endpoints.
std::vector<SnapPoint> mesh_snap_points(const std::vector<Point2>& vertices);

}  // namespace orvo::cad::entities
