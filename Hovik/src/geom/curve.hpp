#pragma once
// Carrier curves of edges. A Curve is one of four variants, in this order: Line, Circle, Ellipse,
// BSpline. The edge's extent is given by its vertices; the curve itself is unbounded (lines),
// periodic (circles, ellipses: t is the angle from x towards y) or spans its knot range.
//   Line     origin + t direction (direction has unit length; t is a signed distance)
//   Circle   origin + r cos t x + r sin t y
//   Ellipse  origin + a cos t x + b sin t y (major semi-axis a along x)
//   BSpline  the B-spline point at t clamped into its knot range

#include <hovik/geom/frame.hpp>
#include <hovik/geom/nurbs.hpp>

#include <variant>

namespace hovik::geom {

struct Line {
  Point3 origin;
  Point3 direction{1, 0, 0};  // unit
  bool operator==(const Line&) const = default;
};
struct Circle {
  Frame frame;
  double radius = 0.0;
  bool operator==(const Circle&) const = default;
};
struct Ellipse {
  Frame frame;
  double major_radius = 0.0;
  double minor_radius = 0.0;
  bool operator==(const Ellipse&) const = default;
};

enum class CurveKind : std::uint8_t { Line = 0, Circle = 1, Ellipse = 2, BSpline = 3 };

struct Curve {
  std::variant<Line, Circle, Ellipse, BSplineCurve> kind;

  CurveKind kind_index() const { return static_cast<CurveKind>(kind.index()); }
  const Line* as_line() const { return std::get_if<Line>(&kind); }
  Line* as_line() { return std::get_if<Line>(&kind); }

  // Point and first derivative at t.
  CurveDerivs evaluate(double t) const;
  // Parameter of p: signed distance along a line; for a circle or ellipse
  // atan2(((p-o).y)/b, ((p-o).x)/a) in (-pi, pi]; for a B-spline the closest of a dense sample
  // refined by Newton steps, inside the knot range.
  double parameter_of(Point3 p) const;

  bool operator==(const Curve&) const = default;
};

// A line from a towards b; precondition |b - a| > 0.
Curve line_between(Point3 a, Point3 b);

}  // namespace hovik::geom
