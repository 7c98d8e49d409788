#include <hovik/geom/nurbs.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::geom {
namespace {

std::string curve_error(std::uint8_t p, std::size_t n, std::size_t knots, std::optional<std::vector<double>> w) {
  auto r = BSplineCurve::make(p, std::vector<Point3>(n), std::vector<double>(knots), std::move(w), false);
  return r ? std::string() : r.error().message();
}

TEST(BSplineCurveMake, ChecksInOrder) {
  EXPECT_EQ(curve_error(3, 3, 7, std::nullopt), "BSplineCurve: derece 3 için en az 4 kontrol noktası gerekir, 3 verildi");
  EXPECT_EQ(curve_error(8, 1, 0, std::nullopt),
            "BSplineCurve: derece 8 desteklenen üst sınır 7 üstünde (de Boor stack sınırı)");
  EXPECT_EQ(curve_error(3, 4, 7, std::nullopt), "BSplineCurve: düz knot uzunluğu 8 olmalı (n+p+1), 7 verildi");
  EXPECT_EQ(curve_error(2, 3, 6, std::vector<double>{1, 0, 1}), "BSplineCurve: ağırlık[1] = 0 pozitif ve sonlu olmalı");
  EXPECT_EQ(curve_error(2, 3, 6, std::vector<double>{1, 1, NAN}), "BSplineCurve: ağırlık[2] = NaN pozitif ve sonlu olmalı");
  EXPECT_EQ(curve_error(2, 3, 6, std::vector<double>{}), "BSplineCurve: ağırlık sayısı 3 olmalı, 0 verildi");
  EXPECT_EQ(curve_error(2, 3, 6, std::vector<double>{1, 5e-320, 1}), "");
  const auto s = BSplineSurface::make(2, 9, 3, 3, {}, {}, {}, std::nullopt);
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error().message(), "BSplineSurface: derece (u=2, v=9) desteklenen üst sınır 7 üstünde (de Boor stack sınırı)");
  EXPECT_EQ(BSplineSurface::make(1, 1, 2, 2, std::vector<Point3>(3), {}, {}, std::nullopt).error().message(),
            "BSplineSurface: kontrol noktası sayısı n_u*n_v = 4 olmalı, 3 verildi");
}

TEST(FindSpan, EndsAndInterior) {
  const std::vector<double> U{0, 0, 0, 1, 2, 3, 3, 3};  // degree 2, 5 control points, n = 4
  EXPECT_EQ(find_span(4, 2, 3.0, U), 4u);
  EXPECT_EQ(find_span(4, 2, 0.0, U), 2u);
  EXPECT_EQ(find_span(4, 2, 1.5, U), 3u);
  EXPECT_EQ(find_span(4, 2, 2.0, U), 4u);
  const BasisFuns b = basis_funs_derivs(3, 1.5, 2, WithDerivs::Yes, U);
  EXPECT_NEAR(b.value[0] + b.value[1] + b.value[2], 1, 1e-15);
  EXPECT_NEAR(b.deriv[0] + b.deriv[1] + b.deriv[2], 0, 1e-15);
}

TEST(BSplineCurveEvaluate, BezierValuesClampAndRational) {
  // Cubic Bezier: C(t) = sum B_i(t) P_i.
  const std::vector<Point3> P{{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  const auto c = *BSplineCurve::make(3, P, {0, 0, 0, 0, 1, 1, 1, 1}, std::nullopt, false);
  const double t = 0.3, s = 1 - t;
  const Point3 expect = P[0] * (s * s * s) + P[1] * (3 * s * s * t) + P[2] * (3 * s * t * t) + P[3] * (t * t * t);
  const Point3 dexpect = (P[1] - P[0]) * (3 * s * s) + (P[2] - P[1]) * (6 * s * t) + (P[3] - P[2]) * (3 * t * t);
  const CurveDerivs d = c.evaluate(t);
  EXPECT_NEAR((d.point - expect).length(), 0, 1e-14);
  EXPECT_NEAR((d.deriv - dexpect).length(), 0, 1e-13);
  EXPECT_EQ(c.evaluate(-1).point, P[0]);
  EXPECT_EQ(c.evaluate(2).point, P[3]);
  const auto r = *BSplineCurve::make(3, P, {0, 0, 0, 0, 1, 1, 1, 1}, std::vector<double>(4, 2.0), false);
  EXPECT_NEAR((r.evaluate(t).point - expect).length(), 0, 1e-14);
  EXPECT_NEAR((r.evaluate(t).deriv - dexpect).length(), 0, 1e-13);
}

TEST(BSplineCurveEvaluate, RationalQuarterCircleIsExact) {
  const double w = std::sqrt(0.5);
  const auto c = *BSplineCurve::make(2, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 0, 1, 1, 1},
                                     std::vector<double>{1, w, 1}, false);
  for (double t : {0.1, 0.5, 0.77}) {
    const CurveDerivs d = c.evaluate(t);
    EXPECT_NEAR(d.point.length(), 1, 1e-15);
    EXPECT_NEAR(d.point.dot(d.deriv), 0, 1e-14);  // tangent is perpendicular to the radius
  }
  EXPECT_NEAR(c.evaluate(0.5).point.x, w, 1e-15);
}

TEST(BSplineSurface, BilinearEvaluateAndProjection) {
  const auto s = *BSplineSurface::make(1, 1, 2, 2, {{0, 0, 0}, {0, 2, 0}, {3, 0, 0}, {3, 2, 0}}, {0, 0, 1, 1},
                                       {0, 0, 1, 1}, std::nullopt);
  const SurfaceDerivs d = s.evaluate(0.25, 0.5);
  EXPECT_EQ(d.point, (Point3{0.75, 1, 0}));
  EXPECT_EQ(d.du, (Point3{3, 0, 0}));
  EXPECT_EQ(d.dv, (Point3{0, 2, 0}));
  const kit::Vec2 foot = s.project_point({1.2, 0.7, 5});
  EXPECT_NEAR(foot.x, 0.4, 1e-15);
  EXPECT_NEAR(foot.y, 0.35, 1e-15);
  const auto grid = s.sample_grid(2, 2);
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(grid[0][0], (Point3{0, 0, 0}));
  EXPECT_EQ(grid[0][1], (Point3{0, 2, 0}));
  EXPECT_EQ(grid.size(), 4u);
  EXPECT_EQ(s.sample_grid(4, 3).size(), 4u * 2 + 3u * 3);
}

TEST(BSplineSurface, ProjectionConvergesOnCurvedPatch) {
  // A biquadratic dome patch.
  std::vector<Point3> net;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) net.push_back({double(i), double(j), (i == 1 && j == 1) ? 2.0 : 0.0});
  const auto s = *BSplineSurface::make(2, 2, 3, 3, net, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, std::nullopt);
  const Point3 on = s.evaluate(0.37, 0.61).point;
  const kit::Vec2 uv = s.project_point(on);
  EXPECT_LT((s.evaluate(uv.x, uv.y).point - on).length(), 1e-12);
  // Too few control points for the degree: no crash.
  const auto thin = *BSplineSurface::make(3, 1, 2, 2, std::vector<Point3>(4, Point3{1, 2, 3}),
                                          std::vector<double>(6), {0, 0, 1, 1}, std::nullopt);
  EXPECT_EQ(thin.evaluate(0.5, 0.5).point, (Point3{1, 2, 3}));
}

}  // namespace
}  // namespace hovik::geom
