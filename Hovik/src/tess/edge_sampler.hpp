#pragma once
// Edge sampling: one edge's curve as a 3-D polyline from its start vertex to its end vertex,
// fine enough that no interval deviates from the curve by more than the chord tolerance or
// turns by more than the angle tolerance. Body tessellation samples each edge once and gives
// the same samples to both of its faces, so neighbouring faces share their boundary points.

#include <hovik/geom/curve.hpp>
#include <hovik/geom/frame.hpp>
#include <hovik/tess/options.hpp>

#include <optional>
#include <vector>

namespace hovik::tess {

// Samples from `start` to `end` (each optional). Where a vertex point is given, the end sample
// is that point exactly. A line gives exactly its two vertex points (empty when one is missing);
// circles and ellipses run towards increasing angle; a B-spline runs from the parameter nearest
// the start point to that nearest the end point (the whole range when the two coincide).
// Never fails.
[[nodiscard]] std::vector<geom::Point3> sample_edge(const geom::Curve& curve, std::optional<geom::Point3> start,
                                                    std::optional<geom::Point3> end, const TessOptions& options);

// Samples of origin + a·cos θ·x + b·sin θ·y from the start point's angle (0 without one) over
// the sweep to the end point's angle (a full turn without both, or when they coincide).
[[nodiscard]] std::vector<geom::Point3> sample_circle_or_ellipse(const geom::Frame& frame, double radius_x,
                                                                 double radius_y, std::optional<geom::Point3> start,
                                                                 std::optional<geom::Point3> end,
                                                                 const TessOptions& options);

}  // namespace hovik::tess
