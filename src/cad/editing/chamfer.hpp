#pragma once
// Chamfer geometry for two lines, a line and an arc or circle, and the corner between two
// neighbouring polyline segments: each curve is cut (or lengthened) to a point its own distance
// from where the curves meet, on the side where it was picked. Pure functions; the command writes
// the result back.

#include <orvo/cad/editing/ellipse_cut.hpp>
#include <orvo/cad/editing/fillet.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo::cad::editing {

enum class ChamferError {
  LinesParallel,
  LineArcNoIntersection,          // distances 0: the line misses the arc itself
  LineArcNoIntersectionExtended,  // the line misses the arc's circle
  PolylineTooShort,
  SameSegment,
  NotAdjacent,
  DegenerateSegment,
  DistancesTooLarge,
  ArcsDoNotIntersect,
  LineEllipseParallel,
  ArcEllipseParallel,
  EllipsesParallel,
};

std::string_view chamfer_error_text(ChamferError e);

// Both lines afterwards and the bevel between their chamfer points (none when both distances are
// 0: the lines then only meet).
struct LineLineChamfer {
  LineEnds first, second;
  std::optional<LineEnds> bevel;
};
[[nodiscard]] kit::Result<LineLineChamfer, ChamferError> chamfer_line_line(LineEnds first, Point2 first_pick,
                                                                         double first_distance, LineEnds second,
                                                                         Point2 second_pick, double second_distance);

// The line afterwards, the angle the arc (or circle, passed as 0 to 2 pi) is cut at, and the bevel.
struct LineArcChamfer {
  LineEnds line;
  double arc_cut_angle = 0.0;
  std::optional<LineEnds> bevel;
};
[[nodiscard]] kit::Result<LineArcChamfer, ChamferError> chamfer_line_arc(LineEnds line, Point2 line_pick,
                                                                       double line_distance, const ArcShape& arc,
                                                                       Point2 arc_pick, double arc_distance);

// The angles the two arcs (or circles, passed as 0 to 2 pi) are cut at, and the bevel.
struct ArcArcChamfer {
  double first_cut_angle = 0.0;
  double second_cut_angle = 0.0;
  std::optional<LineEnds> bevel;
};
[[nodiscard]] kit::Result<ArcArcChamfer, ChamferError> chamfer_arc_arc(const ArcShape& first, Point2 first_pick,
                                                                     double first_distance, const ArcShape& second,
                                                                     Point2 second_pick, double second_distance);

// Chamfers with an ellipse: an ellipse (and an arc against it) stands in by its tangent line at
// the pick; each chamfer point lies the curve's distance along that line towards the pick, taken
// back onto the curve. The line operand, when there is one, comes first; then an arc; then ellipses.
struct ChamferOperand {
  enum class Kind : std::uint8_t { Line, Arc, Ellipse };
  Kind kind = Kind::Line;
  LineEnds line;           // Line
  ArcShape arc;            // Arc (its span is not used)
  EllipseShape ellipse;    // Ellipse
  Point2 pick;
  double distance = 0.0;
};
struct OperandCut {
  LineEnds line;              // Line: the line afterwards
  double arc_angle = 0.0;     // Arc: where it is cut
  double ellipse_param = 0.0; // Ellipse: where it is cut
};
struct EllipseChamfer {
  OperandCut first, second;
  std::optional<LineEnds> bevel;  // none when both distances are 0
};
[[nodiscard]] kit::Result<EllipseChamfer, ChamferError> chamfer_with_ellipse(const ChamferOperand& first,
                                                                           const ChamferOperand& second);

// The vertex list with the corner between the two picked segments cut: the corner vertex moves
// back along the segment before it by the first distance and a vertex is inserted the second
// distance along the segment after it. Unchanged (the same list) when both distances are 0.
struct PolylineChamfer {
  std::vector<entities::PolylineVertex> vertices;
  bool changed = false;
};
[[nodiscard]] kit::Result<PolylineChamfer, ChamferError> chamfer_polyline(
    const std::vector<entities::PolylineVertex>& vertices, bool closed, Point2 first_pick, Point2 second_pick,
    double first_distance, double second_distance);

}  // namespace orvo::cad::editing
