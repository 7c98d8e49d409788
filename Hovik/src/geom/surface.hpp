#pragma once
// Carrier surfaces of faces. A Surface is one of six variants, in this order (the variant index is
// the surface kind wherever a kind is tested): Plane, Cylinder, Cone, Sphere, Torus, BSpline.
//
// Parameterisation (u, v), angles in radians:
//   Plane     origin + u x + v y                                   (unbounded)
//   Cylinder  origin + r (cos u x + sin u y) + v z                 (v: height along z)
//   Cone      origin + rho(v) (cos u x + sin u y) + v z, rho(v) = radius + v tan(half_angle)
//   Sphere    origin + r cos v (cos u x + sin u y) + r sin v z     (v: latitude, +pi/2 at +z)
//   Torus     origin + (R + r cos v)(cos u x + sin u y) + r sin v z
//   BSpline   the B-spline point at (u, v) clamped into its knot range
// u is periodic (2 pi) for indices 1-4, v only for the torus. The natural normal is dS/du x dS/dv;
// a face's `same_sense` says whether it points out of the solid.

#include <hovik/geom/frame.hpp>
#include <hovik/geom/nurbs.hpp>

#include <cstddef>
#include <variant>

namespace hovik::geom {

struct Plane {
  Frame frame;
  bool operator==(const Plane&) const = default;
};
struct Cylinder {
  Frame frame;
  double radius = 0.0;
  bool operator==(const Cylinder&) const = default;
};
struct Cone {
  Frame frame;
  double radius = 0.0;      // at v = 0, the plane of the frame origin
  double half_angle = 0.0;  // radius changes by tan(half_angle) per unit of v
  bool operator==(const Cone&) const = default;
};
struct Sphere {
  Frame frame;
  double radius = 0.0;
  bool operator==(const Sphere&) const = default;
};
struct Torus {
  Frame frame;
  double major_radius = 0.0;
  double minor_radius = 0.0;
  bool operator==(const Torus&) const = default;
};

enum class SurfaceKind : std::uint8_t { Plane = 0, Cylinder = 1, Cone = 2, Sphere = 3, Torus = 4, BSpline = 5 };

struct Surface {
  std::variant<Plane, Cylinder, Cone, Sphere, Torus, BSplineSurface> kind;

  SurfaceKind kind_index() const { return static_cast<SurfaceKind>(kind.index()); }
  bool periodic_u() const { return kind.index() >= 1 && kind.index() <= 4; }
  bool periodic_v() const { return kind.index() == 4; }
  const Plane* as_plane() const { return std::get_if<Plane>(&kind); }
  Plane* as_plane() { return std::get_if<Plane>(&kind); }

  // Point and first partials. Never fails.
  SurfaceDerivs evaluate(double u, double v) const;
  // Parameters of the surface point that corresponds to p, as (x = u, y = v); angles in
  // (-pi, pi]; exact for points on the surface. The BSpline variant projects (9x9 grid start).
  kit::Vec2 inverse(Point3 p) const;
  // dS/du x dS/dv at (u, v), not normalised.
  Point3 natural_normal(double u, double v) const {
    const SurfaceDerivs d = evaluate(u, v);
    return d.du.cross(d.dv);
  }

  bool operator==(const Surface&) const = default;
};

}  // namespace hovik::geom
