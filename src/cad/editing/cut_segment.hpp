#pragma once
// Plane pieces of cutting and boundary edges, and where a line, circle or arc meets them.
// TRIM and EXTEND never intersect edge entities directly: every edge is first reduced to straight,
// arc and circle pieces, so the curve code only has three cases to handle.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <variant>
#include <vector>

namespace orvo::cad::editing {

using entities::Point2;

inline constexpr double kTwoPi = 6.283185307179586476925286766559;
inline constexpr double kPi = 3.141592653589793238462643383279;

struct CutLine {
  Point2 start, end;
};
// Runs counter-clockwise from start to end; the angles need not be normalised.
struct CutArc {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};
struct CutCircle {
  Point2 center;
  double radius = 0.0;
};
using CutSegment = std::variant<CutLine, CutArc, CutCircle>;

// Angle brought into [0, 2 pi).
double normalize_angle(double a);
// True when the counter-clockwise arc from start to end covers angle a (ends included; an arc
// whose normalised end is below its normalised start passes through 0).
bool angle_on_arc(double a, double start, double end);

struct LinePoint {
  Point2 point;
  double t = 0.0;  // 0 at the line's first point, 1 at its second
};
// The infinite line through p0 and p1 against a circle: none, one (tangent) or two points, in
// ascending t.
std::vector<LinePoint> line_circle_intersections(Point2 p0, Point2 p1, Point2 center, double radius);
std::vector<Point2> circle_circle_intersections(Point2 c1, double r1, Point2 c2, double r2);

// Pieces of one edge entity: lines, arcs, circles, polylines (one piece per segment) and ellipses
// (64 chords); every other kind gives none.
std::vector<CutSegment> entity_cut_segments(const entities::Entity& entity);

// Parameters strictly between 1e-6 and 0.999999 where the segment p0-p1 meets the piece.
std::vector<double> line_cut_params(Point2 p0, Point2 p1, const CutSegment& piece);
// Angles in [0, 2 pi) where the circle meets the piece.
std::vector<double> circle_cut_angles(Point2 center, double radius, const CutSegment& piece);
// Angles in [0, 2 pi) where the arc (counter-clockwise start to end) meets the piece, on the arc only.
std::vector<double> arc_cut_angles(Point2 center, double radius, double start, double end,
                                   const CutSegment& piece);

// Circle of a bulged polyline segment, or none when the chord or the sagitta is too short.
struct SegmentArc {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;  // angle of the segment's first point
  double sweep = 0.0;  // signed, 4 atan(bulge)
};
std::optional<SegmentArc> segment_arc(Point2 a, Point2 b, double bulge);

}  // namespace orvo::cad::editing
