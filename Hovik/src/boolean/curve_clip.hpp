#pragma once
// Clipping a whole intersection curve to one face: the pieces of the curve that lie inside the
// face's outer boundary, decided in the surface's (u, v) domain (periodic parameters unwrapped,
// even-odd test) with crossings found by sampling and bisection. Pure functions.

#include <hovik/geom/curve.hpp>
#include <hovik/geom/surface.hpp>

#include <span>
#include <vector>

namespace hovik::boolean {

using geom::Point3;

// A piece of an intersection curve on a face: the whole curve (parameterisation unchanged) and the
// piece's two end points.
struct CurveSegment {
  geom::Curve curve;
  Point3 start;
  Point3 end;
};

// The curve's point at t (a B-spline clamps t into its knot range).
Point3 curve_point_at(const geom::Curve& curve, double t);

// The pieces of `curve` inside `boundary` (the face's outer loop as a closed polyline in space,
// first point not repeated) on `surface`. Never fails; degenerate input gives no piece. With
// HOVIK_CLIP_DEBUG set, a closed curve writes one summary line to standard error.
std::vector<CurveSegment> clip_curve_to_face(const geom::Curve& curve, const geom::Surface& surface,
                                             std::span<const Point3> boundary, double tolerance);

// Where a piece end is moved: onto the surface, or onto the surface at the nearest boundary point
// when the end is farther than 1000 * tolerance from the surface.
Point3 snap_segment_end(Point3 point, const geom::Surface& surface, std::span<const Point3> boundary,
                        double tolerance);

}  // namespace hovik::boolean
