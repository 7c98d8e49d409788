#include <hovik/boolean/ssi_curved.hpp>

#include <kit/assert.hpp>

#include <cmath>

namespace hovik::boolean {

geom::Curve parabola_to_nurbs(const ConicDescription& c) {
  const double k = 16.0 / c.p;
  const Point3 x = c.frame.x, y = c.frame.y;
  std::vector<Point3> cps{c.centre + x * k - y * 4.0, c.centre - x * k, c.centre + x * k + y * 4.0};
  auto curve = geom::BSplineCurve::make(2, std::move(cps), {-4, -4, -4, 4, 4, 4}, std::nullopt, false);
  KIT_CHECK_MSG(curve.has_value(), "parabol NURBS: her zaman geçerli");
  return geom::Curve{std::move(*curve)};
}

geom::Curve hyperbola_to_nurbs(const ConicDescription& c) {
  const Point3 x = c.frame.x, y = c.frame.y;
  auto H = [&](double s) { return c.centre + x * (c.a * std::cosh(s)) + y * (c.b * std::sinh(s)); };
  constexpr int kSpans = 5;
  constexpr double kWidth = 1.6;
  std::vector<double> breaks;
  for (int i = 0; i < kSpans; ++i) breaks.push_back(i * kWidth - 4.0);
  breaks.push_back(4.0);
  std::vector<Point3> cps;
  std::vector<double> knots{breaks[0], breaks[0], breaks[0]};
  for (int i = 0; i < kSpans; ++i) {
    const double s0 = breaks[i];
    // The recorded end of a span is its start + width (the last exactly 4).
    const double s1 = i + 1 == kSpans ? 4.0 : s0 + kWidth;
    const double mid = (s0 + s1) / 2;
    cps.push_back(H(s0));
    cps.push_back(H(mid) * 2.0 - (H(s0) + H(s1)) / 2.0);
    if (i + 1 < kSpans) {
      knots.push_back(s1);
      knots.push_back(s1);
    }
  }
  cps.push_back(H(4.0));
  knots.insert(knots.end(), {4.0, 4.0, 4.0});
  auto curve = geom::BSplineCurve::make(2, std::move(cps), std::move(knots), std::nullopt, false);
  KIT_CHECK_MSG(curve.has_value(), "hiperbol NURBS: her zaman geçerli");
  return geom::Curve{std::move(*curve)};
}

}  // namespace hovik::boolean
