#pragma once
// Plane geometry shared by the entity kinds: the transformation conventions every kind follows,
// the square pick aperture, the segment-against-window test and bulged-segment sampling.

#include <orvo/cad/entities/bounds.hpp>

#include <cstddef>
#include <vector>

namespace orvo::cad::entities {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;
inline constexpr double kDegToRad = kPi / 180.0;
// Squared length below which a mirror line is too short to define a direction.
inline constexpr double kMirrorLineTolerance = 1e-10;

// p turned counter-clockwise about base by angle (radians).
Point2 rotate_point(Point2 p, Point2 base, double angle);
// base + (p - base) * factor; the factor's sign is kept.
Point2 scale_point(Point2 p, Point2 base, double factor);
// p reflected about the line through a and b; unchanged when |b - a|^2 < kMirrorLineTolerance.
Point2 mirror_point(Point2 p, Point2 a, Point2 b);
// fmod into [0, 2pi).
double normalize_angle(double a);

// The square pick aperture: |n.x - p.x| <= t and |n.y - p.y| <= t.
inline bool within_square(Point2 n, Point2 p, double t) { return std::abs(n.x - p.x) <= t && std::abs(n.y - p.y) <= t; }
// Nearest point of segment a-b to p (a itself for a zero-length segment).
Point2 nearest_on_segment(Point2 p, Point2 a, Point2 b);
// Per-axis pick test against a segment.
bool segment_hit_square(Point2 p, Point2 a, Point2 b, double t);

// True when either end lies in the rectangle (borders included), when the segment properly
// crosses one of its edges, or when an end of one segment lies on the other (orientation within
// 1e-10, inside its extent).
bool segment_intersects_rect(double x1, double y1, double x2, double y2, double min_x, double min_y, double max_x,
                             double max_y);
inline bool segment_intersects_rect(Point2 a, Point2 b, Point2 min, Point2 max) {
  return segment_intersects_rect(a.x, a.y, b.x, b.y, min.x, min.y, max.x, max.y);
}

// Points of a bulged segment: both ends for a straight or degenerate one, the first end alone for
// coincident ends, else count + 1 points along the arc from the first end to the second.
std::vector<Point2> bulge_segment_points(double x1, double y1, double x2, double y2, double bulge, std::size_t count);

// Window tests on a box: overlap with borders counting, and containment with borders included.
inline bool box_overlaps_window(const Bounds2D& b, Point2 min, Point2 max) {
  return max.x >= b.min.x && b.max.x >= min.x && max.y >= b.min.y && b.max.y >= min.y;
}
inline bool box_inside_window(const Bounds2D& b, Point2 min, Point2 max) {
  return b.min.x >= min.x && b.max.x <= max.x && b.min.y >= min.y && b.max.y <= max.y;
}

// The box of a point list; (0,0,0,0) when empty.
Bounds2D bounds_of_or_zero(const std::vector<Point2>& pts);

}  // namespace orvo::cad::entities
