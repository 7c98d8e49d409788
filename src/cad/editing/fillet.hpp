#pragma once
// Fillet geometry for two lines, a line and an arc or circle, and the corner between two
// neighbouring polyline segments. Pure functions; the command writes the result back.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/editing/ellipse_cut.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/result.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace orvo::cad::editing {

enum class FilletError {
  LinesParallel,
  LinesParallelOrCoincident,
  LineArcNeedsRadius,
  DegenerateLine,
  NoLineArcFillet,
  ArcArcNeedsRadius,
  NoArcArcFillet,
  LineEllipseTangentParallel,
  LineEllipseParallelHere,
  ArcEllipseNeedsRadius,
  NoArcEllipseFillet,
  EllipseEllipseNeedsRadius,
  NoEllipseEllipseFillet,
  PolylineTooShort,
  SameSegment,
  NotAdjacent,
  DegenerateSegment,
  SegmentsParallel,
  RadiusTooLarge,
};
std::string_view fillet_error_text(FilletError e);

// The fillet arc, counter-clockwise from start to end, the shorter way between its tangent points.
struct FilletArc {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};

struct LineEnds {
  Point2 start, end;
};
// Both lines as they are after the fillet, and the arc (none for radius 0, where both lines are
// cut or extended to their crossing, keeping the part on the side of each pick).
struct LineLineFillet {
  LineEnds first, second;
  std::optional<FilletArc> arc;
};
[[nodiscard]] kit::Result<LineLineFillet, FilletError> fillet_line_line(LineEnds first, Point2 first_pick,
                                                                       LineEnds second, Point2 second_pick,
                                                                       double radius);

// The line after the fillet, the angle at which the arc (or circle, passed as 0 to 2 pi) is cut,
// and the fillet arc.
struct LineArcFillet {
  LineEnds line;
  double arc_cut_angle = 0.0;
  FilletArc arc;
};
[[nodiscard]] kit::Result<LineArcFillet, FilletError> fillet_line_arc(LineEnds line, Point2 line_pick,
                                                                     Point2 center, double arc_radius,
                                                                     double start, double end, Point2 arc_pick,
                                                                     double radius);

// The angles at which each arc (or circle, passed as 0 to 2 pi) is cut, and the fillet arc.
struct ArcArcFillet {
  double first_cut_angle = 0.0;
  double second_cut_angle = 0.0;
  FilletArc arc;
};
struct ArcShape {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = 0.0;
};
[[nodiscard]] kit::Result<ArcArcFillet, FilletError> fillet_arc_arc(const ArcShape& first, Point2 first_pick,
                                                                   const ArcShape& second, Point2 second_pick,
                                                                   double radius);

// Fillets with an ellipse: the ellipse is replaced near its pick by its tangent line (against a
// line) or its osculating circle (against an arc or another ellipse), and is cut at the parameter
// nearest the fillet's tangent point. With radius 0 a line meets the tangent line and no arc is made.
struct LineEllipseFillet {
  LineEnds line;
  double ellipse_cut = 0.0;
  std::optional<FilletArc> arc;
};
[[nodiscard]] kit::Result<LineEllipseFillet, FilletError> fillet_line_ellipse(LineEnds line, Point2 line_pick,
                                                                             const EllipseShape& ellipse,
                                                                             Point2 ellipse_pick, double radius);
struct ArcEllipseFillet {
  double arc_cut_angle = 0.0;
  double ellipse_cut = 0.0;
  FilletArc arc;
};
[[nodiscard]] kit::Result<ArcEllipseFillet, FilletError> fillet_arc_ellipse(const ArcShape& arc, Point2 arc_pick,
                                                                           const EllipseShape& ellipse,
                                                                           Point2 ellipse_pick, double radius);
struct EllipseEllipseFillet {
  double first_cut = 0.0;
  double second_cut = 0.0;
  FilletArc arc;
};
[[nodiscard]] kit::Result<EllipseEllipseFillet, FilletError> fillet_ellipse_ellipse(const EllipseShape& first,
                                                                                   Point2 first_pick,
                                                                                   const EllipseShape& second,
                                                                                   Point2 second_pick,
                                                                                   double radius);

// Where an arc cut at angle theta keeps its shape: the moved start or end angle. A circle instead
// becomes an arc from theta + 0.01 to theta + 2 pi - 0.01.
struct ArcAtCut {
  double start = 0.0;
  double end = 0.0;
};
ArcAtCut arc_cut_at(Point2 center, double radius, double start, double end, double theta);
ArcAtCut circle_cut_at(double theta);

std::size_t nearest_segment_index(const std::vector<entities::PolylineVertex>& vertices, bool closed, Point2 p);

// The vertex list with the corner rounded (one vertex more), or unchanged (the same list) for radius 0.
struct PolylineFillet {
  std::vector<entities::PolylineVertex> vertices;
  bool changed = false;
};
[[nodiscard]] kit::Result<PolylineFillet, FilletError> fillet_polyline(
    const std::vector<entities::PolylineVertex>& vertices, bool closed, Point2 first_pick, Point2 second_pick,
    double radius);

}  // namespace orvo::cad::editing
