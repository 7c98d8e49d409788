#include <hovik/geom/curve.hpp>
#include <hovik/tolerance.hpp>
#include <kit/overloaded.hpp>

#include <cmath>
#include <limits>

namespace hovik::geom {

CurveDerivs Curve::evaluate(double t) const {
  return std::visit(kit::overloaded{
                        [&](const Line& c) -> CurveDerivs { return {c.origin + c.direction * t, c.direction}; },
                        [&](const Circle& c) -> CurveDerivs {
                          const Frame& f = c.frame;
                          return {f.origin + f.x * (c.radius * std::cos(t)) + f.y * (c.radius * std::sin(t)),
                                  f.x * (-c.radius * std::sin(t)) + f.y * (c.radius * std::cos(t))};
                        },
                        [&](const Ellipse& c) -> CurveDerivs {
                          const Frame& f = c.frame;
                          return {f.origin + f.x * (c.major_radius * std::cos(t)) + f.y * (c.minor_radius * std::sin(t)),
                                  f.x * (-c.major_radius * std::sin(t)) + f.y * (c.minor_radius * std::cos(t))};
                        },
                        [&](const BSplineCurve& c) -> CurveDerivs { return c.evaluate(t); },
                    },
                    kind);
}

double Curve::parameter_of(Point3 p) const {
  return std::visit(
      kit::overloaded{
          [&](const Line& c) { return (p - c.origin).dot(c.direction); },
          [&](const Circle& c) {
            const Point3 d = p - c.frame.origin;
            return std::atan2(d.dot(c.frame.y), d.dot(c.frame.x));
          },
          [&](const Ellipse& c) {
            const Point3 d = p - c.frame.origin;
            const double a = std::abs(c.major_radius) > kZeroLength ? c.major_radius : 1.0;
            const double b = std::abs(c.minor_radius) > kZeroLength ? c.minor_radius : 1.0;
            return std::atan2(d.dot(c.frame.y) / b, d.dot(c.frame.x) / a);
          },
          [&](const BSplineCurve& c) {
            const auto [lo, hi] = c.range();
            constexpr int kSamples = 64;
            double best_t = lo;
            double best = std::numeric_limits<double>::infinity();
            for (int i = 0; i <= kSamples; ++i) {
              const double t = lo + (hi - lo) * i / kSamples;
              const double d = (c.evaluate(t).point - p).length_squared();
              if (d < best) {
                best = d;
                best_t = t;
              }
            }
            // Newton on (C - p) . C' = 0 with the first derivative only (Gauss-Newton).
            double t = best_t;
            for (int it = 0; it < 20; ++it) {
              const CurveDerivs e = c.evaluate(t);
              const double den = e.deriv.length_squared();
              if (den < kSquaredResidual) break;
              const double step = (e.point - p).dot(e.deriv) / den;
              double next = t - step;
              if (next < lo) next = lo;
              if (next > hi) next = hi;
              if (std::abs(next - t) < 1e-14 * (1.0 + std::abs(t))) {
                t = next;
                break;
              }
              t = next;
            }
            return t;
          },
      },
      kind);
}

Curve line_between(Point3 a, Point3 b) {
  const Point3 d = b - a;
  return Curve{Line{a, d / d.length()}};
}

}  // namespace hovik::geom
