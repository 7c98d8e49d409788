#include <hovik/boolean/marching.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::boolean {
namespace {

using geom::Curve;
using geom::Frame;
using geom::Surface;

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-6, kAngTol = 1e-9;

Surface plane(Point3 o, Point3 n) { return Surface{geom::Plane{Frame::from_origin_normal(o, n)}}; }
Surface cylinder(Point3 o, Point3 axis, double r) { return Surface{geom::Cylinder{Frame::from_origin_normal(o, axis), r}}; }
Surface sphere(Point3 o, double r) { return Surface{geom::Sphere{Frame::from_origin_normal(o, {0, 0, 1}), r}}; }
Surface cone(Point3 o, Point3 axis, double r, double half) {
  return Surface{geom::Cone{Frame::from_origin_normal(o, axis), r, half}};
}

// Largest implicit-function deviation, as a distance, of curve samples from a surface.
double max_distance(const Curve& c, const Surface& s, double t0, double t1) {
  double worst = 0;
  for (int i = 0; i <= 50; ++i) {
    const Point3 p = c.evaluate(t0 + (t1 - t0) * i / 50).point;
    const double f = implicit_value(s, p);
    const double g = implicit_normal(s, p).length();
    worst = std::max(worst, g > 0 ? std::abs(f) / g : std::abs(f));
  }
  return worst;
}

std::pair<double, double> range_of(const Curve& c) {
  if (const auto* b = std::get_if<geom::BSplineCurve>(&c.kind)) return b->range();
  if (c.kind_index() == geom::CurveKind::Line) return {-3, 3};
  return {0, 2 * kPi};
}

TEST(MarchExact, PlaneAndCylinder) {
  const Surface xy = plane({0, 0, 0}, {0, 0, 1});
  auto circle = march_intersection(xy, cylinder({0, 0, -5}, {0, 0, 1}, 1), kTol, kAngTol);
  ASSERT_EQ(circle.size(), 1u);
  const auto* c = std::get_if<geom::Circle>(&circle[0].kind);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->radius, 1);
  EXPECT_NEAR(c->frame.origin.length(), 0, 1e-15);

  const Point3 tilted{std::sqrt(0.75), 0, 0.5};  // n . a = 0.5
  auto ellipse = march_intersection(cylinder({0, 0, 0}, tilted, 1), xy, kTol, kAngTol);
  ASSERT_EQ(ellipse.size(), 1u);
  const auto* e = std::get_if<geom::Ellipse>(&ellipse[0].kind);
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->major_radius, 2, 1e-12);
  EXPECT_EQ(e->minor_radius, 1);
  EXPECT_NEAR(e->frame.x.x, 1, 1e-12);

  struct Side { double h; std::size_t lines; };
  for (const Side s : {Side{0.6, 2}, Side{1.0, 1}, Side{1.5, 0}}) {
    const auto lines = march_intersection(xy, cylinder({0, 0, s.h}, {1, 0, 0}, 1), kTol, kAngTol);
    ASSERT_EQ(lines.size(), s.lines) << s.h;
    if (s.lines == 2) {
      EXPECT_NEAR(lines[0].as_line()->origin.distance(lines[1].as_line()->origin), 1.6, 1e-12);
    }
  }
}

TEST(MarchExact, SpheresAndParallelCylinders) {
  auto c = march_intersection(sphere({0, 0, 1}, 2), plane({}, {0, 0, 1}), kTol, kAngTol);
  ASSERT_EQ(c.size(), 1u);
  EXPECT_NEAR(std::get<geom::Circle>(c[0].kind).radius, std::sqrt(3.0), 1e-15);
  EXPECT_TRUE(march_intersection(sphere({0, 0, 2}, 2), plane({}, {0, 0, 1}), kTol, kAngTol).empty());

  auto ss = march_intersection(sphere({0, 0, 0}, 1), sphere({1, 0, 0}, 1), kTol, kAngTol);
  ASSERT_EQ(ss.size(), 1u);
  const auto& sc = std::get<geom::Circle>(ss[0].kind);
  EXPECT_NEAR(sc.radius, std::sqrt(0.75), 1e-15);
  EXPECT_EQ(sc.frame.origin, (Point3{0.5, 0, 0}));
  EXPECT_EQ(sc.frame.z, (Point3{1, 0, 0}));
  EXPECT_TRUE(march_intersection(sphere({}, 1), sphere({}, 2), kTol, kAngTol).empty());

  const Surface a = cylinder({0, 0, 0}, {0, 0, 1}, 1);
  auto two = march_intersection(a, cylinder({1, 0, 0}, {0, 0, 1}, 1), kTol, kAngTol);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NEAR((two[0].as_line()->origin - Point3{0.5, std::sqrt(0.75), 0}).length(), 0, 1e-12);
  EXPECT_EQ(march_intersection(a, cylinder({2, 0, 0}, {0, 0, 1}, 1), kTol, kAngTol).size(), 1u);
  EXPECT_TRUE(march_intersection(a, cylinder({0, 0, 3}, {0, 0, 1}, 1), kTol, kAngTol).empty());
  auto reversed = march_intersection(a, cylinder({1, 0, 0}, {0, 0, -1}, 1), kTol, kAngTol);
  ASSERT_EQ(reversed.size(), 2u);
  EXPECT_EQ(reversed[0].as_line()->direction, (Point3{0, 0, -1}));
}

TEST(MarchExact, ConeSections) {
  const Surface k = cone({0, 0, 0}, {0, 0, 1}, 1, kPi / 4);  // apex at z = -1
  auto circle = march_intersection(k, plane({0, 0, 1}, {0, 0, 1}), kTol, kAngTol);
  ASSERT_EQ(circle.size(), 1u);
  EXPECT_NEAR(std::get<geom::Circle>(circle[0].kind).radius, 2, 1e-12);
  EXPECT_TRUE(march_intersection(k, plane({0, 0, -1}, {0, 0, 1}), kTol, kAngTol).empty());

  const double s = std::sin(kPi / 4);
  auto normal_with = [](double c) { return Point3{std::sqrt(1 - c * c), 0, c}; };
  struct Cut { double c; geom::CurveKind kind; };
  for (const Cut cut : {Cut{s, geom::CurveKind::BSpline}, Cut{0.5, geom::CurveKind::BSpline},
                        Cut{0.9, geom::CurveKind::Ellipse}}) {
    const Surface p = plane({0, 0, 1}, normal_with(cut.c));
    auto r = march_intersection(p, k, kTol, kAngTol);
    ASSERT_EQ(r.size(), 1u) << cut.c;
    EXPECT_EQ(r[0].kind_index(), cut.kind);
    const auto [t0, t1] = range_of(r[0]);
    // The conic lies on the plane and, within the approximation of the hyperbola, on the cone.
    EXPECT_LT(max_distance(r[0], p, t0, t1), 1e-9);
    EXPECT_LT(max_distance(r[0], k, t0, t1), cut.c == 0.5 ? 0.5 : 1e-9) << cut.c;
  }
  // A plane parallel to the axis gives a finite hyperbola.
  auto side = march_intersection(plane({0.5, 0, 0}, {1, 0, 0}), k, kTol, kAngTol);
  ASSERT_EQ(side.size(), 1u);
  for (const Point3& p : std::get<geom::BSplineCurve>(side[0].kind).control_points()) EXPECT_TRUE(p.is_finite());
}

TEST(MarchIntersection, EmptyPairsAndRejections) {
  EXPECT_TRUE(march_intersection(plane({}, {0, 0, 1}), plane({}, {1, 0, 0}), kTol, kAngTol).empty());
  const Surface torus{geom::Torus{Frame::from_origin_normal({}, {0, 0, 1}), 3, 1}};
  EXPECT_TRUE(march_intersection(plane({}, {0, 0, 1}), torus, kTol, kAngTol).empty());
  EXPECT_TRUE(march_intersection(torus, sphere({10, 0, 0}, 1), kTol, kAngTol).empty());
  EXPECT_TRUE(march_intersection(cylinder({}, {0, 0, 1}, 1), cylinder({0, 5, 0}, {1, 0, 0}, 1), kTol, kAngTol).empty());
}

TEST(MarchIntersection, CrossingCylindersTraceCurvesOnBothSurfaces) {
  const Surface a = cylinder({0, 0, 0}, {0, 0, 1}, 1);
  const Surface b = cylinder({0, 0, 0}, {1, 0, 0}, 0.6);
  const auto curves = march_intersection(a, b, kTol, kAngTol);
  ASSERT_FALSE(curves.empty());
  for (const Curve& c : curves) {
    const auto [t0, t1] = range_of(c);
    EXPECT_LT(max_distance(c, a, t0, t1), 2e-3);
    EXPECT_LT(max_distance(c, b, t0, t1), 2e-3);
  }
  EXPECT_EQ(curves.size(), 2u);  // two closed loops, one on each side
}

TEST(MarchIntersection, SphereCylinderSameCurvesEitherOrder) {
  const Surface s = sphere({0, 0, 0}, 2);
  const Surface c = cylinder({0.5, 0, -5}, {0, 0, 1}, 1);
  const auto ab = march_intersection(s, c, kTol, kAngTol);
  const auto ba = march_intersection(c, s, kTol, kAngTol);
  ASSERT_EQ(ab.size(), 2u);
  ASSERT_EQ(ab.size(), ba.size());
  for (std::size_t i = 0; i < ab.size(); ++i) EXPECT_EQ(ab[i], ba[i]);
  for (const Curve& curve : ab) {
    const auto [t0, t1] = range_of(curve);
    EXPECT_LT(max_distance(curve, s, t0, t1), 2e-3);
    EXPECT_LT(max_distance(curve, c, t0, t1), 2e-3);
    EXPECT_TRUE(std::get<geom::BSplineCurve>(curve.kind).closed());
  }
}

TEST(MarchIntersection, BSplinePatchThroughAPlane) {
  std::vector<Point3> net;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) net.push_back({double(i), double(j), (i == 1 && j == 1) ? 2.0 : -0.5});
  const Surface patch{*geom::BSplineSurface::make(2, 2, 3, 3, net, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, std::nullopt)};
  const Surface p = plane({0, 0, 0}, {0, 0, 1});  // the dome peaks at z = 0.125
  const auto curves = march_intersection(p, patch, kTol, kAngTol);
  ASSERT_EQ(curves.size(), 1u);
  const auto [t0, t1] = range_of(curves[0]);
  EXPECT_LT(max_distance(curves[0], p, t0, t1), 2e-3);
  EXPECT_LT(max_distance(curves[0], patch, t0, t1), 2e-3);
  EXPECT_TRUE(march_intersection(plane({0, 0, 5}, {0, 0, 1}), patch, kTol, kAngTol).empty());
}

TEST(MarchIntersection, TorusAndSphere) {
  const Surface torus{geom::Torus{Frame::from_origin_normal({}, {0, 0, 1}), 3, 1}};
  const Surface s = sphere({3, 0, 0}, 1.5);
  const auto curves = march_intersection(s, torus, kTol, kAngTol);
  ASSERT_FALSE(curves.empty());
  for (const Curve& c : curves) {
    const auto [t0, t1] = range_of(c);
    EXPECT_LT(max_distance(c, torus, t0, t1), 2e-3);
    EXPECT_LT(max_distance(c, s, t0, t1), 2e-3);
  }
}

TEST(FitTracedCurve, DegenerateTraces) {
  MarchTrace one{{{1, 2, 3}}, {{1, 0, 0}}, false};
  const Curve c = fit_traced_curve(one, kTol);
  EXPECT_EQ(c.evaluate(0.5).point, (Point3{1, 2, 3}));
  MarchTrace tiny{{{0, 0, 0}, {1e-8, 0, 0}, {2e-8, 0, 0}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}, false};
  EXPECT_EQ(std::get<geom::BSplineCurve>(fit_traced_curve(tiny, kTol).kind).degree(), 1);
  MarchTrace line;
  for (int i = 0; i <= 100; ++i) {
    line.points.push_back({i * 0.01, 0, 0});
    line.tangents.push_back({1, 0, 0});
  }
  const Curve fitted = fit_traced_curve(line, kTol);
  EXPECT_EQ(std::get<geom::BSplineCurve>(fitted.kind).degree(), 3);
  EXPECT_NEAR(fitted.evaluate(0.5).point.x, 0.5, 1e-12);
  EXPECT_EQ(fitted.evaluate(1).point, (Point3{1, 0, 0}));
}

TEST(MarchOneDirection, ClosesOnACircleAndRunsOnAlongALine) {
  // Sphere and coaxial cylinder of smaller radius: two circles; a trace on one closes.
  const Surface s = sphere({}, 2);
  const Surface c = cylinder({0, 0, 0}, {0, 0, 1}, 1);
  const Point3 start{1, 0, std::sqrt(3.0)};
  const MarchTrace closed = march_one_direction(s, c, start, {0, 1, 0}, kTol, 20 * kTol);
  EXPECT_TRUE(closed.closed);
  EXPECT_GE(closed.points.size(), 5u);
  EXPECT_EQ(closed.points.size(), closed.tangents.size());
  for (const Point3& p : closed.points) EXPECT_GT(p.distance(start), 0);

  // Parallel cylinders meet in lines: the step grows to its cap and the run ends at 2000 attempts.
  const Surface a = cylinder({0, 0, 0}, {0, 0, 1}, 1);
  const Surface b = cylinder({1, 0, 0}, {0, 0, 1}, 1);
  const MarchTrace line = march_one_direction(a, b, {0.5, std::sqrt(0.75), 0}, {0, 0, 1}, kTol, 20 * kTol);
  EXPECT_FALSE(line.closed);
  EXPECT_EQ(line.points.size(), 2000u);
  EXPECT_NEAR(line.points[1999].z - line.points[1998].z, 1e4 * 20 * kTol, 1e-9);

  // Unusable tolerances give an empty trace instead of a failure.
  EXPECT_TRUE(march_one_direction(a, b, {0.5, std::sqrt(0.75), 0}, {0, 0, 1}, NAN, 1).points.empty());
}

TEST(RefineSeed, NonFiniteAndConvergent) {
  const Surface a = plane({}, {0, 0, 1});
  const Surface b = sphere({}, 1);
  Point3 bad{NAN, 0, 0};
  EXPECT_FALSE(refine_seed(a, b, bad, kTol, 10));
  Point3 p{0.8, 0.1, 0.2};
  ASSERT_TRUE(refine_seed(a, b, p, kTol, 30));
  EXPECT_LT(std::abs(p.z), 1e-5);
  EXPECT_NEAR(p.length(), 1, 1e-5);
}

}  // namespace
}  // namespace hovik::boolean
