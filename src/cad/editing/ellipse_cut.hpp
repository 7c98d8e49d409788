#pragma once
// Shared ellipse routines of the curve edits: the parameter nearest a point, the osculating
// circle, and where an ellipse is cut at a parameter.

#include <orvo/cad/editing/cut_segment.hpp>

namespace orvo::cad::editing {

struct EllipseShape {
  Point2 center;
  Point2 major_axis;
  double ratio = 1.0;
  double start = 0.0;
  double end = kTwoPi;
  bool full = false;

  Point2 point_at(double t) const;
};

// Parameter of the curve point nearest p: 257 samples over the sweep, then golden-section
// refinement within one step. Not clamped to the sweep nor reduced to [0, 2 pi).
double closest_ellipse_param(const EllipseShape& e, Point2 p);

struct OsculatingCircle {
  Point2 center;
  double radius = 0.0;
};
OsculatingCircle osculating_circle(const EllipseShape& e, double t);
// Unit tangent at t, or (1, 0) where the derivative vanishes.
Point2 ellipse_tangent(const EllipseShape& e, double t);

// The ellipse after a cut at `cut`: an elliptical arc moves its nearer end (a tie moves the end);
// a full ellipse opens into an arc (normalised to ratio <= 1) leaving 0.02 rad on the side of the cut
// away from the pick.
struct EllipseAfterCut {
  Point2 major_axis;
  double ratio = 1.0;
  double start = 0.0;
  double end = 0.0;
  bool replaced = false;  // the full ellipse becomes a new entity
};
EllipseAfterCut ellipse_cut_at(const EllipseShape& e, double cut, Point2 pick);

}  // namespace orvo::cad::editing
