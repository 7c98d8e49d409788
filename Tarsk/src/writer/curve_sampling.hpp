#pragma once
// Points along curves that old DXF versions cannot hold, for the polylines written in their
// place (internal to writer/).
#include <tarsk/types/point.hpp>

#include <span>
#include <vector>

namespace tarsk::writer::detail {

// 129 points along an ellipse or elliptical arc from `start` to `end` (radians; an end not
// beyond the start sweeps through a full turn). The major axis length is taken in three
// dimensions, its direction in the XY plane; every point lies at the centre's height.
[[nodiscard]] std::vector<Point3D> ellipse_points(const Point3D& center, const Point3D& major_axis, double ratio,
                                                  double start, double end);

// Points along a circular arc in its XY plane from `start` to `end` (degrees, counter-clockwise
// unless `clockwise`), at least two and one per 5 degrees.
[[nodiscard]] std::vector<Point3D> arc_points(const Point3D& center, double radius, double start, double end,
                                              bool clockwise);

// Points along a B-spline (weights ignored): 32 per control point, evaluated on the stored
// knots when they fit the degree and count, otherwise on a clamped uniform vector. Fewer than
// two control points give the fit points when there are at least two, else the control points.
[[nodiscard]] std::vector<Point3D> spline_points(int degree, std::span<const double> knots,
                                                 std::span<const Point3D> control_points,
                                                 std::span<const Point3D> fit_points);

// Triangles (three indices each) covering a simple ring given by its points' x and y, by
// clipping ears; none when the ring is degenerate or self-intersecting so that no ear is left.
[[nodiscard]] std::vector<std::size_t> triangulate_ring(std::span<const Point3D> ring);

}  // namespace tarsk::writer::detail
