#pragma once
// Trim geometry: where a picked curve is cut by the cutting edges and which pieces remain once the
// piece under the click is dropped. Pure functions; the command replaces the entity with the result.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/result.hpp>

#include <string_view>
#include <vector>

namespace orvo::cad::editing {

enum class TrimError {
  NoIntersection,              // line or arc
  CircleNeedsTwo,              // fewer than two crossings on a circle
  CircleNeedsTwoDistinct,      // crossings merged to fewer than two
  NoIntersectionOnEllipse,
  FullEllipseNeedsTwo,
  NoIntersectionOnPolyline,
  TooFewVertices,              // silent: the command prints nothing
};
std::string_view trim_error_text(TrimError e);

struct LinePiece {
  Point2 start, end;
};
struct ArcPiece {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};
struct EllipsePiece {
  Point2 center;
  Point2 major_axis;
  double ratio = 1.0;
  double start = 0.0;
  double end = 0.0;
};

[[nodiscard]] kit::Result<std::vector<LinePiece>, TrimError> trim_line(Point2 start, Point2 end, Point2 click,
                                                                      const std::vector<CutSegment>& edges);
[[nodiscard]] kit::Result<std::vector<ArcPiece>, TrimError> trim_arc(Point2 center, double radius, double start,
                                                                    double end, Point2 click,
                                                                    const std::vector<CutSegment>& edges);
[[nodiscard]] kit::Result<std::vector<ArcPiece>, TrimError> trim_circle(Point2 center, double radius,
                                                                       Point2 click,
                                                                       const std::vector<CutSegment>& edges);
[[nodiscard]] kit::Result<std::vector<EllipsePiece>, TrimError> trim_ellipse(
    Point2 center, Point2 major_axis, double ratio, double start, double end, Point2 click,
    const std::vector<CutSegment>& edges);

// Point at local parameter t of segment i (fraction of chord or of swept angle) and the bulges of
// the parts before and after it.
struct SegmentSplit {
  Point2 point;
  double first_bulge = 0.0;
  double second_bulge = 0.0;
};
SegmentSplit polyline_point_at(const std::vector<entities::PolylineVertex>& vertices, std::size_t i, double t);

// The open polylines (each with at least 2 vertices) that remain: before the removed span, then after
// it. A closed outline leaves one open polyline from the cut after the click round to the cut before it.
[[nodiscard]] kit::Result<std::vector<std::vector<entities::PolylineVertex>>, TrimError> trim_polyline(
    const std::vector<entities::PolylineVertex>& vertices, bool closed, Point2 click,
    const std::vector<CutSegment>& edges);

}  // namespace orvo::cad::editing
