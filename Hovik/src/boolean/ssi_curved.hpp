#pragma once
// Plane-cone conics of the intersection as degree-2 B-splines over the fixed window [-4, 4]:
// the parabola exactly (t = coordinate along the vertex tangent), the hyperbola branch as an
// interpolating approximation through H at every breakpoint and span midpoint (C0 at breakpoints).

#include <hovik/geom/curve.hpp>
#include <hovik/geom/frame.hpp>

namespace hovik::boolean {

using geom::Point3;

// frame: origin at the vertex (parabola) or centre (hyperbola); x along the opening direction or
// transverse axis; y along the vertex tangent or conjugate axis. `centre` repeats the origin.
struct ConicDescription {
  geom::Frame frame;
  Point3 centre;
  double p = 1.0;  // parabola: centre + (t^2 / p) x + t y, p > 0
  double a = 1.0;  // hyperbola: centre + a cosh(s) x + b sinh(s) y
  double b = 1.0;
};

geom::Curve parabola_to_nurbs(const ConicDescription& conic);
geom::Curve hyperbola_to_nurbs(const ConicDescription& conic);

}  // namespace hovik::boolean
