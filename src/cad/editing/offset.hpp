#pragma once
// Offset geometry: the copy of a line, circle, arc, polyline or ellipse at a distance on the side
// of a picked point. Pure functions; the command builds the new entity from the result.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/function_ref.hpp>
#include <optional>
#include <vector>

namespace orvo::cad::editing {

struct OffsetLine {
  Point2 start, end;
};
std::optional<OffsetLine> offset_line(Point2 start, Point2 end, double distance, Point2 side);
// The new radius of a circle or arc (its centre and angles stay), or none when it would vanish.
std::optional<double> offset_radius(Point2 center, double radius, double distance, Point2 side);

struct OffsetPolyline {
  std::vector<entities::PolylineVertex> vertices;  // widths 0
  bool closed = false;
};
std::optional<OffsetPolyline> offset_polyline(const std::vector<entities::PolylineVertex>& vertices, bool closed,
                                              double distance, Point2 side);
// The copy of an ellipse is a 64-segment polyline through its points.
std::optional<OffsetPolyline> offset_ellipse(Point2 center, Point2 major_axis, double ratio, double start,
                                             double end, double distance, Point2 side);

// The smallest hit-test tolerance (within 1e-9) at which `hits` accepts the point, found by
// bisection from a tolerance that surely reaches the entity; none when even that misses.
struct Box2 {
  Point2 min, max;
};
std::optional<double> through_distance(const Box2& bounds, Point2 p,
                                       kit::FunctionRef<bool(Point2, double)> hits);

}  // namespace orvo::cad::editing
