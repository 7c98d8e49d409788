#pragma once
// Extend geometry: the nearest boundary crossing beyond the end of a line, arc, elliptical arc or
// open polyline that lies nearer the click. Pure functions; the command writes the result back.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/result.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace orvo::cad::editing {

enum class ExtendError {
  NoBoundaries,        // line with an empty boundary list
  NoLineTarget,        // line: nothing beyond the nearer end
  NoTarget,            // arc, ellipse or polyline: nothing in the extension direction
  EllipseAlreadyFull,
  ClosedPolyline,      // closed, or fewer than 2 vertices
  ZeroLengthEnd,       // silent: zero-length end segment
};
std::string_view extend_error_text(ExtendError e);

struct LineExtension {
  bool moves_start = false;
  Point2 point;
};
std::optional<LineExtension> line_extension_target(Point2 start, Point2 end, Point2 click,
                                                   const std::vector<CutSegment>& boundaries);
[[nodiscard]] kit::Result<LineExtension, ExtendError> extend_line(Point2 start, Point2 end, Point2 click,
                                                                 const std::vector<CutSegment>& boundaries);

// The new start angle (moves_start) or end angle; centre and radius stay.
struct AngleExtension {
  bool moves_start = false;
  double value = 0.0;
};
[[nodiscard]] kit::Result<AngleExtension, ExtendError> extend_arc(Point2 center, double radius, double start,
                                                                 double end, Point2 click,
                                                                 const std::vector<CutSegment>& boundaries);
// The new start or end parameter, in the ellipse's own stored parameters.
[[nodiscard]] kit::Result<AngleExtension, ExtendError> extend_ellipse(Point2 center, Point2 major_axis,
                                                                     double ratio, double start, double end,
                                                                     Point2 click,
                                                                     const std::vector<CutSegment>& boundaries);
// The vertex list with its end (or start) vertex moved and, after an arc extension, its end
// segment's bulge grown.
[[nodiscard]] kit::Result<std::vector<entities::PolylineVertex>, ExtendError> extend_polyline(
    const std::vector<entities::PolylineVertex>& vertices, bool closed, Point2 click,
    const std::vector<CutSegment>& boundaries);

}  // namespace orvo::cad::editing
