#pragma once
// Parameter-space curves (p-curves) that coedges may carry, in the (u, v) space of their face's
// surface (kit::Vec2: x = u, y = v). Four variants, in this order: Line, Circle, Ellipse, BSpline.
// The analytic variants run over t in [0, 1]; the B-spline over its knot range. A p-curve runs in
// its edge's direction; a coedge against its edge traverses it backwards.

#include <hovik/geom/nurbs.hpp>
#include <kit/vec.hpp>

#include <utility>
#include <variant>

namespace hovik::geom {

struct Line2d {
  kit::Vec2 start, end;
  bool operator==(const Line2d&) const = default;
};
struct Circle2d {
  kit::Vec2 centre;
  double radius = 0.0;
  double start_angle = 0.0;
  double sweep = 0.0;
  bool operator==(const Circle2d&) const = default;
};
struct Ellipse2d {
  kit::Vec2 centre;
  double major_radius = 0.0;
  double minor_radius = 0.0;
  double rotation = 0.0;
  double start_angle = 0.0;
  double sweep = 0.0;
  bool operator==(const Ellipse2d&) const = default;
};

struct Curve2d {
  std::variant<Line2d, Circle2d, Ellipse2d, BSplineCurve2d> kind;

  // Parameter range: [0, 1] for the analytic variants, the knot range for the B-spline.
  std::pair<double, double> range() const;
  kit::Vec2 evaluate(double t) const;

  bool operator==(const Curve2d&) const = default;
};

}  // namespace hovik::geom
