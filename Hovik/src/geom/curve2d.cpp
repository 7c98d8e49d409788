#include <hovik/geom/curve2d.hpp>
#include <kit/overloaded.hpp>

#include <cmath>

namespace hovik::geom {

std::pair<double, double> Curve2d::range() const {
  if (const auto* b = std::get_if<BSplineCurve2d>(&kind)) return b->range();
  return {0.0, 1.0};
}

kit::Vec2 Curve2d::evaluate(double t) const {
  return std::visit(kit::overloaded{
                        [&](const Line2d& c) { return c.start + (c.end - c.start) * t; },
                        [&](const Circle2d& c) {
                          const double th = c.start_angle + t * c.sweep;
                          return c.centre + kit::Vec2{std::cos(th), std::sin(th)} * c.radius;
                        },
                        [&](const Ellipse2d& c) {
                          const double th = c.start_angle + t * c.sweep;
                          const double a = c.major_radius, b = c.minor_radius, phi = c.rotation;
                          return c.centre + kit::Vec2{a * std::cos(th) * std::cos(phi) - b * std::sin(th) * std::sin(phi),
                                                      a * std::cos(th) * std::sin(phi) + b * std::sin(th) * std::cos(phi)};
                        },
                        [&](const BSplineCurve2d& c) { return c.evaluate(t); },
                    },
                    kind);
}

}  // namespace hovik::geom
