#pragma once
// Vertex-list edits of 2D polylines: reversal, conversion of lines and arcs, fit and spline
// curves, tapered widths, joining, and inserting or deleting a vertex at a pick. Pure functions of
// the lists they are given; the callers write the results back.

#include <orvo/cad/entities/polyline.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orvo::cad::editing {

using PolylineVertices = std::vector<entities::PolylineVertex>;

// The list in reverse order; every bulge moves to the segment that now starts at its other end,
// sign flipped; widths stay with their vertex. A closed list keeps its closing arc.
PolylineVertices reverse_polyline_vertices(std::span<const entities::PolylineVertex> v, bool closed);

// Two vertices from `start` to `end`, straight.
PolylineVertices line_polyline_vertices(entities::Point2 start, entities::Point2 end);
// Two vertices along the counter-clockwise arc from `start_angle` to `end_angle` (radians).
PolylineVertices arc_polyline_vertices(entities::Point2 center, double radius, double start_angle, double end_angle);

// Fit curve: one bulge per segment from the central-difference tangents at its ends; the vertex
// positions stay. Callers refuse fewer than 2 vertices.
void fit_polyline_bulges(PolylineVertices& v, bool closed);

// Spline curve: three passes of corner cutting, each doubling the vertex count; all bulges 0.
PolylineVertices spline_polyline_vertices(std::span<const entities::PolylineVertex> v, bool closed);

// Widths falling linearly from the first start width (at least 1) to 0 at the last vertex.
void taper_polyline_widths(PolylineVertices& v);

// Join: each candidate is tried once, in order, against the chain's current ends; an end meets
// another below `kJoinTolerance`. Joined candidates are listed by their index.
inline constexpr double kJoinTolerance = 0.01;
struct JoinResult {
  PolylineVertices chain;
  std::vector<std::size_t> joined;
};
JoinResult join_polyline_vertices(std::span<const entities::PolylineVertex> target,
                                  std::span<const PolylineVertices> candidates);

// Inserts a vertex at the point of the nearest segment closest to `pick` (on the arc of a bulged
// segment, which is split into two arcs). False with fewer than two vertices.
bool insert_polyline_vertex(PolylineVertices& v, bool closed, entities::Point2 pick);
// Removes the vertex nearest `pick`; the index removed, none with two or fewer vertices.
std::optional<std::size_t> delete_polyline_vertex(PolylineVertices& v, entities::Point2 pick);

}  // namespace orvo::cad::editing
