// Closed-form intersections of planes, cylinders, cones and spheres.
#include <hovik/boolean/marching.hpp>
#include <hovik/boolean/ssi_curved.hpp>

#include <cmath>

namespace hovik::boolean::detail {
namespace {

using geom::Circle;
using geom::Curve;
using geom::Ellipse;
using geom::Frame;
using geom::Line;

bool finite_curve_inputs(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

std::vector<Curve> cylinder_plane(const geom::Cylinder& cyl, const geom::Plane& pl, double tol, double angle_tol) {
  const Point3 n = pl.frame.z, a = cyl.frame.z, oc = cyl.frame.origin, op = pl.frame.origin;
  const double r = cyl.radius;
  const double c = n.dot(a);
  if (std::abs(c) > angle_tol) {
    const double lambda = n.dot(op - oc) / c;
    const Point3 centre = oc + a * lambda;
    if (std::abs(c) >= 1 - angle_tol) return {Curve{Circle{Frame::from_origin_normal(centre, n), r}}};
    return {Curve{Ellipse{Frame::from_origin_normal(centre, n, a - n * c), r / std::abs(c), r}}};
  }
  const double h = n.dot(oc - op);
  const Point3 foot = oc - n * h;
  const Point3 ahat = a / a.length();
  if (r * r - h * h > tol * tol) {
    const double s = std::sqrt(r * r - h * h);
    const Point3 w = a.cross(n) / a.cross(n).length();
    return {Curve{Line{foot + w * s, ahat}}, Curve{Line{foot - w * s, ahat}}};
  }
  if (std::abs(std::abs(h) - r) <= tol) return {Curve{Line{foot, ahat}}};
  return {};
}

std::vector<Curve> sphere_plane(const geom::Sphere& s, const geom::Plane& pl, double tol) {
  const Point3 n = pl.frame.z;
  const double h = n.dot(s.frame.origin - pl.frame.origin);
  const double q = s.radius * s.radius - h * h;
  if (q <= tol * tol) return {};
  return {Curve{Circle{Frame::from_origin_normal(s.frame.origin - n * h, n), std::sqrt(q)}}};
}

std::vector<Curve> sphere_sphere(const geom::Sphere& a, const geom::Sphere& b, double tol) {
  const Point3 d = b.frame.origin - a.frame.origin;
  const double D = d.length();
  if (D <= tol) return {};
  const double h = (D * D + a.radius * a.radius - b.radius * b.radius) / (2 * D);
  const double q = a.radius * a.radius - h * h;
  if (q <= tol * tol) return {};
  const Point3 e = d / D;
  return {Curve{Circle{Frame::from_origin_normal(a.frame.origin + e * h, e), std::sqrt(q)}}};
}

std::vector<Curve> parallel_cylinders(const geom::Cylinder& c1, const geom::Cylinder& c2, double tol) {
  const Point3 z1 = c1.frame.z, z2 = c2.frame.z;
  const Point3 e = z1.dot(z2) > 0 ? z1 : -z1;
  const Point3 d = c2.frame.origin - c1.frame.origin;
  const Point3 dperp = d - e * d.dot(e);
  const double D = dperp.length();
  const double r1 = c1.radius, r2 = c2.radius;
  if (D > r1 + r2 + tol || D < tol) return {};
  const double h = (r1 * r1 + D * D - r2 * r2) / (2 * D);
  const double q = r1 * r1 - h * h;
  if (q < -tol * tol) return {};
  const Point3 u = dperp / D;
  const Point3 foot = c1.frame.origin + u * h;
  if (q <= tol * tol) return {Curve{Line{foot, e}}};
  const double s = std::sqrt(q);
  const Point3 w = e.cross(u) / e.cross(u).length();
  return {Curve{Line{foot + w * s, e}}, Curve{Line{foot - w * s, e}}};
}

std::vector<Curve> cone_plane(const geom::Cone& cone, const geom::Plane& pl, double tol, double angle_tol) {
  const double alpha = cone.half_angle;
  const double ta = std::tan(alpha);
  if (std::abs(ta) <= angle_tol) return {};
  const Point3 a = cone.frame.z, n = pl.frame.z, op = pl.frame.origin;
  const Point3 apex = cone.frame.origin - a * (cone.radius / ta);
  const double c = n.dot(a);
  if (std::abs(c) >= 1 - angle_tol) {
    const double lambda = n.dot(op - apex) / c;
    if (lambda <= tol) return {};
    return {Curve{Circle{Frame::from_origin_normal(apex + a * lambda, n), lambda * ta}}};
  }
  const double sa = std::sin(alpha), ca = std::cos(alpha);
  if (std::abs(c) <= sa + angle_tol) {
    const Point3 w = a - n * c;
    if (w.length() <= angle_tol) return {};
    const Point3 what = w / w.length();
    const double delta = n.dot(op - apex);
    if (std::abs(std::abs(c) - sa) <= angle_tol) {
      if (std::abs(c) <= angle_tol) return {};  // a generator parallel to a plane parallel to the axis
      const double lambda = delta / c;
      const Point3 m = apex + a * lambda;
      ConicDescription conic;
      conic.centre = m - what * (lambda / (2 * ca));
      conic.p = 2 * lambda * sa * sa / ca;
      if (!finite_curve_inputs({conic.centre.x, conic.centre.y, conic.centre.z, conic.p}) || !(conic.p > 0)) return {};
      conic.frame = Frame::from_origin_normal(conic.centre, n, what);
      return {parabola_to_nurbs(conic)};
    }
    // Hyperbola in a form that stays finite for c = 0 (a plane parallel to the axis): with
    // delta the plane's offset from the apex, centre = apex + delta (sin^2 a n - c a) / (sin^2 a - c^2)
    // and mu = -delta^2 sin^2 a / (sin^2 a - c^2), equal to the lambda forms wherever c != 0.
    const double denom = sa * sa - c * c;
    const double k = denom / (ca * ca);
    const double mu = -delta * delta * sa * sa / denom;
    if (mu >= -tol) return {};
    ConicDescription conic;
    conic.centre = apex + (n * (sa * sa) - a * c) * (delta / denom);
    conic.a = std::sqrt(-mu / k);
    conic.b = std::sqrt(-mu);
    if (!finite_curve_inputs({conic.centre.x, conic.centre.y, conic.centre.z, conic.a, conic.b})) return {};
    conic.frame = Frame::from_origin_normal(conic.centre, n, what);
    return {hyperbola_to_nurbs(conic)};
  }
  const double delta = n.dot(op - apex);
  const Point3 uhat = (n - a * c) / (n - a * c).length();
  const Point3 g1 = a * ca + uhat * sa, g2 = a * ca - uhat * sa;
  const double t1 = delta / n.dot(g1), t2 = delta / n.dot(g2);
  if (!(t1 > tol) || !(t2 > tol)) return {};
  const Point3 p1 = apex + g1 * t1, p2 = apex + g2 * t2;
  const Point3 centre = (p1 + p2) / 2;
  const double A = (p2 - p1).length() / 2;
  if (A <= tol) return {};
  const double h = (centre - apex).dot(a);
  const double b2 = h * h / (ca * ca) - (centre - apex).length_squared();
  if (b2 <= tol * tol) return {};
  return {Curve{Ellipse{Frame::from_origin_normal(centre, n, (p2 - p1) / (p2 - p1).length()), A, std::sqrt(b2)}}};
}

}  // namespace hovik::boolean::detail
