#pragma once
// Solid areas of the world mesh as fill pieces: a polygon, a polygon with holes, and the centre
// fan that never fails. Any polygon of three or more points yields one piece.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <kit/vec.hpp>

#include <span>
#include <vector>

namespace orvo::ui::viewport::mesh {

// Appends one piece for 3 or more points (either orientation), else nothing.
void fill_polygon(std::span<const kit::Vec2> points, PackedColor color, std::vector<FillPiece>& pieces);
// Holes of fewer than 3 points are ignored; when the holes cannot be joined the outer polygon is
// filled alone.
void fill_polygon_with_holes(std::span<const kit::Vec2> outer, std::span<const std::vector<kit::Vec2>> holes,
                             PackedColor color, std::vector<FillPiece>& pieces);
// Vertex 0 the mean of the points, triangles (0, i, i + 1) and the closing (0, n, 1).
void fan_fill_polygon(std::span<const kit::Vec2> points, PackedColor color, std::vector<FillPiece>& pieces);

}  // namespace orvo::ui::viewport::mesh
