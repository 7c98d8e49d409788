#pragma once
// Pure geometric builders of the draw modes: isometric ortho, bulges from tangents, circles and
// arcs through points, tangent continuation, rectangle outlines, regular polygons.

#include <orvo/cad/entities/polyline.hpp>

#include <kit/vec.hpp>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport::input {

using cad::entities::PolylineVertex;

// Axis angles (degrees) of isometric plane 0 (left), 1 (top), 2 (right).
std::array<double, 2> iso_plane_axes(std::uint8_t plane);
kit::Vec2 iso_ortho_point(kit::Vec2 p, kit::Vec2 q, std::uint8_t plane);
double bulge_from_tangent(kit::Vec2 v, kit::Vec2 p, double tangent);

struct CircleFit {
  kit::Vec2 centre;
  double radius = 0.0;
};
std::optional<CircleFit> circle_through_three_points(kit::Vec2 p0, kit::Vec2 p1, kit::Vec2 p2);

// A counter-clockwise arc: centre, radius, start and end angle (radians).
struct ArcFit {
  kit::Vec2 centre;
  double radius = 0.0, start = 0.0, end = 0.0;
};
// The arc from p0 through p1 to p2.
std::optional<ArcFit> arc_through_three_points(kit::Vec2 p0, kit::Vec2 p1, kit::Vec2 p2);
// The arc leaving S in direction D and ending at E.
std::optional<ArcFit> arc_tangent_continuation(kit::Vec2 s, kit::Vec2 d, kit::Vec2 e);

std::vector<PolylineVertex> filleted_rectangle_vertices(kit::Vec2 a, kit::Vec2 b, double radius, double width);
std::vector<PolylineVertex> chamfered_rectangle_vertices(kit::Vec2 a, kit::Vec2 b, double c1, double c2, double width);
std::vector<PolylineVertex> wide_rectangle_vertices(kit::Vec2 a, kit::Vec2 b, double width);
// Multiline miter directions: the left normal of the first segment, the normalised mean of the
// two neighbours' left normals at inner vertices, the last segment's at the end; [(0, 1)] for one
// point. A zero-length segment contributes (0, 1).
std::vector<kit::Vec2> mline_miter_directions(std::span<const kit::Vec2> points);

// Regular polygon: kind 0 inscribed (second point a vertex), 1 circumscribed (second point the
// midpoint of a side), 2 edge (the two points end one side). None below 3 sides or when the two
// points coincide.
std::optional<std::vector<kit::Vec2>> polygon_vertices(std::uint8_t kind, kit::Vec2 first, kit::Vec2 second,
                                                       std::uint64_t sides);

}  // namespace orvo::ui::viewport::input
