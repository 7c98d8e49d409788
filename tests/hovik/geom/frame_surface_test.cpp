#include <hovik/geom/curve.hpp>
#include <hovik/geom/curve2d.hpp>
#include <hovik/geom/surface.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::geom {
namespace {

constexpr double kPi = std::numbers::pi;

void expect_near(Point3 a, Point3 b, double tol = 1e-12) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Frame, FromOriginNormalFallbacks) {
  struct Case { Point3 normal; std::optional<Point3> ref; Point3 x, y; };
  const double h = 1 / std::sqrt(2.0);
  const Case cases[] = {
      {{0, 0, 0}, std::nullopt, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, std::nullopt, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 1}, Point3{0, 0, 5}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, 1}, Point3{1, 1, 1}, {h, h, 0}, {-h, h, 0}},
  };
  for (const Case& c : cases) {
    const Frame f = c.ref ? Frame::from_origin_normal({}, c.normal, *c.ref) : Frame::from_origin_normal({}, c.normal);
    expect_near(f.x, c.x);
    expect_near(f.y, c.y);
    expect_near(f.z.cross(f.x), f.y);
  }
}

TEST(Surface, EvaluateInverseRoundTripForEveryAnalyticKind) {
  const Frame f = Frame::from_origin_normal({1, -2, 0.5}, {0.2, 0.3, 1}, Point3{1, 0, 0});
  const Surface surfaces[] = {Surface{Plane{f}}, Surface{Cylinder{f, 2}}, Surface{Cone{f, 1.5, 0.3}},
                              Surface{Sphere{f, 2}}, Surface{Torus{f, 3, 1}}};
  for (const Surface& s : surfaces) {
    for (double u : {-2.5, -0.3, 0.7, 2.9}) {
      for (double v : {-1.2, 0.1, 1.3}) {
        const SurfaceDerivs d = s.evaluate(u, v);
        const kit::Vec2 uv = s.inverse(d.point);
        EXPECT_NEAR(uv.x, u, 1e-12) << s.kind.index();
        EXPECT_NEAR(uv.y, v, 1e-12) << s.kind.index();
        // Partials against central differences.
        const double e = 1e-6;
        expect_near(d.du, (s.evaluate(u + e, v).point - s.evaluate(u - e, v).point) / (2 * e), 1e-7);
        expect_near(d.dv, (s.evaluate(u, v + e).point - s.evaluate(u, v - e).point) / (2 * e), 1e-7);
      }
    }
  }
}

TEST(Surface, InverseEdgeCases) {
  const Frame f = Frame::from_origin_normal({}, {0, 0, 1});
  const Surface sphere{Sphere{f, 2}};
  const kit::Vec2 pole = sphere.inverse({0, 0, 2.5});
  EXPECT_EQ(pole.x, 0);
  EXPECT_DOUBLE_EQ(pole.y, kPi / 2);
  const Surface cyl{Cylinder{f, 1}};
  EXPECT_DOUBLE_EQ(cyl.inverse({-1, 0, 0}).x, kPi);
  EXPECT_DOUBLE_EQ(std::abs(cyl.inverse({-1, -0.0, 0}).x), kPi);
  const Surface cone{Cone{f, 1, kPi / 4}};
  EXPECT_NEAR(cone.inverse({0, 0, -1}).y, -1, 1e-15);
  EXPECT_NEAR(cone.evaluate(0, 1).point.x, 2, 1e-15);
  const Surface torus{Torus{f, 3, 1}};
  EXPECT_NEAR(torus.inverse(torus.evaluate(0.4, 2.5).point).y, 2.5, 1e-12);
  EXPECT_TRUE(torus.periodic_v());
  EXPECT_FALSE(sphere.periodic_v());
  EXPECT_TRUE(sphere.periodic_u());
  EXPECT_FALSE(Surface{Plane{f}}.periodic_u());
}

TEST(Curve, EvaluateAndParameter) {
  const Curve c{Circle{Frame::from_origin_normal({1, 1, 0}, {0, 0, 1}), 2}};
  const CurveDerivs d = c.evaluate(kPi / 2);
  expect_near(d.point, {1, 3, 0});
  expect_near(d.deriv, {-2, 0, 0});
  EXPECT_NEAR(c.parameter_of({-1, 1, 0}), kPi, 1e-15);
  const Curve l = line_between({0, 0, 0}, {0, 3, 4});
  EXPECT_NEAR(l.parameter_of({0, 3, 4}), 5, 1e-15);
  const Curve e{Ellipse{Frame::from_origin_normal({}, {0, 0, 1}), 3, 1}};
  EXPECT_NEAR(e.parameter_of(e.evaluate(2.0).point), 2.0, 1e-12);
}

TEST(Curve2d, AnalyticVariantsAndDegenerateBSpline) {
  EXPECT_EQ((Curve2d{Line2d{{0, 0}, {2, 4}}}.evaluate(0.5)), (kit::Vec2{1, 2}));
  const kit::Vec2 c = Curve2d{Circle2d{{1, 1}, 2, 0, kPi}}.evaluate(0.5);
  EXPECT_NEAR(c.x, 1, 1e-15);
  EXPECT_NEAR(c.y, 3, 1e-15);
  const kit::Vec2 e = Curve2d{Ellipse2d{{0, 0}, 2, 1, kPi / 2, 0, kPi}}.evaluate(0.0);
  EXPECT_NEAR(e.x, 0, 1e-15);
  EXPECT_NEAR(e.y, 2, 1e-15);
  // Degree 2 with two control points evaluates to (0, 0) everywhere.
  const Curve2d bad{BSplineCurve2d{{{1, 1}, {2, 2}}, {0, 0, 0, 1, 1}, std::nullopt, 2}};
  EXPECT_EQ(bad.evaluate(0.5), (kit::Vec2{0, 0}));
  // Reversed knots must not crash.
  const Curve2d rev{BSplineCurve2d{{{1, 1}, {2, 2}}, {1, 1, 0, 0}, std::nullopt, 1}};
  (void)rev.evaluate(0.5);
  const Curve2d lin{BSplineCurve2d{{{0, 0}, {2, 2}}, {0, 0, 1, 1}, std::vector<double>{1, 1}, 1}};
  EXPECT_EQ(lin.evaluate(0.25), (kit::Vec2{0.5, 0.5}));
}

}  // namespace
}  // namespace hovik::geom
