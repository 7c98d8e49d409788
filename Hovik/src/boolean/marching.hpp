#pragma once
// Surface-surface intersection of two complete (untrimmed) kernel surfaces. A few analytic pairs
// have closed forms (lines, circles, ellipses; the plane-cone parabola and hyperbola as quadratic
// B-splines); every other handled pair is traced: seeds from a parameter grid of one surface (the
// sampled surface) against the implicit function of the other, each seed marched both ways along
// the intersection, each trace fitted with a cubic B-spline. Pure functions; any number of calls
// may run at once.

#include <hovik/geom/curve.hpp>
#include <hovik/geom/surface.hpp>

#include <vector>

namespace hovik::boolean {

using geom::Point3;

struct MarchTrace {
  std::vector<Point3> points;
  std::vector<Point3> tangents;  // unit, one per point: the direction of travel
  bool closed = false;           // the run came back to its start
};

// Implicit function of a surface (only its sign is used) and its gradient (not normalised). For a
// B-spline: the distance to its projection, signed by the natural normal, and the unit residual.
double implicit_value(const geom::Surface& s, Point3 p);
Point3 implicit_normal(const geom::Surface& s, Point3 p);

// Moves p onto both surfaces by minimum-norm Gauss-Newton steps; true when it got there (within
// 10*tol per surface, or within 1000*tol after `iterations`). False at once for non-finite p.
bool refine_seed(const geom::Surface& first, const geom::Surface& second, Point3& p, double tol, unsigned iterations);

// Traces from `start` (not included) along the unit `direction` with predictor-corrector steps
// starting at `step`; stops when the trace closes, the normals turn parallel, the step collapses
// or after 2000 steps. With HOVIK_MARCH_DEBUG set, each stop writes one line to standard error.
MarchTrace march_one_direction(const geom::Surface& first, const geom::Surface& second, Point3 start, Point3 direction,
                               double tol, double step);

// One curve per trace: a cubic B-spline through at most ~40 thinned points with tangent-built
// inner control points, or a degree-1 B-spline for degenerate traces. Never fails.
geom::Curve fit_traced_curve(const MarchTrace& trace, double tol);

// All intersection curves of the two surfaces; empty when none was found or the pair is not
// handled. `tol`: linear tolerance (>= 1e-9); `angle_tol`: angular tolerance (>= 1e-12).
std::vector<geom::Curve> march_intersection(const geom::Surface& a, const geom::Surface& b, double tol,
                                            double angle_tol);

namespace detail {
// The closed-form pairs; each returns the curves for the canonical order (first x second).
std::vector<geom::Curve> cylinder_plane(const geom::Cylinder& c, const geom::Plane& p, double tol, double angle_tol);
std::vector<geom::Curve> cone_plane(const geom::Cone& c, const geom::Plane& p, double tol, double angle_tol);
std::vector<geom::Curve> sphere_plane(const geom::Sphere& s, const geom::Plane& p, double tol);
std::vector<geom::Curve> sphere_sphere(const geom::Sphere& a, const geom::Sphere& b, double tol);
std::vector<geom::Curve> parallel_cylinders(const geom::Cylinder& a, const geom::Cylinder& b, double tol);
}  // namespace detail

}  // namespace hovik::boolean
