#include <hovik/geom/surface.hpp>
#include <hovik/tolerance.hpp>
#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>

namespace hovik::geom {

SurfaceDerivs Surface::evaluate(double u, double v) const {
  return std::visit(
      kit::overloaded{
          [&](const Plane& s) -> SurfaceDerivs { return {s.frame.to_world(u, v, 0), s.frame.x, s.frame.y}; },
          [&](const Cylinder& s) -> SurfaceDerivs {
            const Frame& f = s.frame;
            const Point3 radial = f.x * std::cos(u) + f.y * std::sin(u);
            const Point3 tangent = f.x * -std::sin(u) + f.y * std::cos(u);
            return {f.origin + radial * s.radius + f.z * v, tangent * s.radius, f.z};
          },
          [&](const Cone& s) -> SurfaceDerivs {
            const Frame& f = s.frame;
            const double t = std::tan(s.half_angle);
            const double rho = s.radius + v * t;
            const Point3 radial = f.x * std::cos(u) + f.y * std::sin(u);
            const Point3 tangent = f.x * -std::sin(u) + f.y * std::cos(u);
            return {f.origin + radial * rho + f.z * v, tangent * rho, radial * t + f.z};
          },
          [&](const Sphere& s) -> SurfaceDerivs {
            const Frame& f = s.frame;
            const double r = s.radius;
            const Point3 radial = f.x * std::cos(u) + f.y * std::sin(u);
            const Point3 tangent = f.x * -std::sin(u) + f.y * std::cos(u);
            return {f.origin + radial * (r * std::cos(v)) + f.z * (r * std::sin(v)), tangent * (r * std::cos(v)),
                    radial * (-r * std::sin(v)) + f.z * (r * std::cos(v))};
          },
          [&](const Torus& s) -> SurfaceDerivs {
            const Frame& f = s.frame;
            const double R = s.major_radius, r = s.minor_radius;
            const Point3 radial = f.x * std::cos(u) + f.y * std::sin(u);
            const Point3 tangent = f.x * -std::sin(u) + f.y * std::cos(u);
            return {f.origin + radial * (R + r * std::cos(v)) + f.z * (r * std::sin(v)),
                    tangent * (R + r * std::cos(v)), radial * (-r * std::sin(v)) + f.z * (r * std::cos(v))};
          },
          [&](const BSplineSurface& s) -> SurfaceDerivs { return s.evaluate(u, v); },
      },
      kind);
}

kit::Vec2 Surface::inverse(Point3 p) const {
  auto local = [&](const Frame& f) {
    const Point3 d = p - f.origin;
    return Point3{d.dot(f.x), d.dot(f.y), d.dot(f.z)};
  };
  return std::visit(kit::overloaded{
                        [&](const Plane& s) -> kit::Vec2 {
                          const Point3 l = local(s.frame);
                          return {l.x, l.y};
                        },
                        [&](const Cylinder& s) -> kit::Vec2 {
                          const Point3 l = local(s.frame);
                          return {std::atan2(l.y, l.x), l.z};
                        },
                        [&](const Cone& s) -> kit::Vec2 {
                          const Point3 l = local(s.frame);
                          return {std::atan2(l.y, l.x), l.z};
                        },
                        [&](const Sphere& s) -> kit::Vec2 {
                          const Point3 l = local(s.frame);
                          const double v =
                              std::abs(s.radius) < kZeroLength ? 0.0 : std::asin(std::clamp(l.z / s.radius, -1.0, 1.0));
                          return {std::atan2(l.y, l.x), v};
                        },
                        [&](const Torus& s) -> kit::Vec2 {
                          const Point3 l = local(s.frame);
                          return {std::atan2(l.y, l.x), std::atan2(l.z, std::hypot(l.x, l.y) - s.major_radius)};
                        },
                        [&](const BSplineSurface& s) -> kit::Vec2 { return s.project_point(p); },
                    },
                    kind);
}

}  // namespace hovik::geom
