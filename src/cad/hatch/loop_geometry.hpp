#pragma once
// Hatch boundary loops as flat point lists in drawing coordinates, and the per-edge operations
// the ring builder shares: end points, samples, bulge arcs and the chaining of unordered edges.
// Pure geometry: nothing fails, degenerate input just gives fewer points (or none).

#include <orvo/cad/entities/hatch.hpp>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orvo::cad::hatch {

using entities::HatchEdge;
using entities::HatchLoop;
using Point2 = kit::Vec2;

// The loop's outline as an open list (the closing point is not repeated when it coincides with
// the first). A loop with vertices is a polyline loop; otherwise its edges are chained first.
[[nodiscard]] std::vector<Point2> loop_to_points(const HatchLoop& loop);

// The arc of a bulged segment from p0 to p1: always 17 points (16 equal angular steps), or the
// two ends for a straight or degenerate segment.
[[nodiscard]] std::vector<Point2> bulge_arc_points(Point2 p0, Point2 p1, double bulge);

struct ChainedEdge {
  const HatchEdge* edge = nullptr;  // borrowed from the list given to chain_hatch_edges
  bool reversed = false;
};

// The edges reordered into one chain, each with a reversal flag. Chaining stops at the first gap
// wider than 0.3 % of the edges' extent; the rest follow in stored order.
[[nodiscard]] std::vector<ChainedEdge> chain_hatch_edges(std::span<const HatchEdge> edges);

// The edge sampled in its own direction.
[[nodiscard]] std::vector<Point2> edge_to_points(const HatchEdge& edge);

// The edge's end points in its own direction; none for a degenerate arc, ellipse or spline.
[[nodiscard]] std::optional<std::pair<Point2, Point2>> edge_endpoints(const HatchEdge& edge);

// Non-rational de Boor evaluation; none when the knot vector does not fit the degree and points.
[[nodiscard]] std::optional<Point2> eval_bspline_point(int degree, std::span<const double> knots,
                                                       std::span<const Point2> control_points, double t);

}  // namespace orvo::cad::hatch
