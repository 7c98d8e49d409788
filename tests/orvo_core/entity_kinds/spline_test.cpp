#include <orvo/cad/entities/spline.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <thread>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;
constexpr double pi = std::numbers::pi;

void expect_point(Point2 got, Point2 want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

// Reference evaluation by the Cox-de Boor recursion, independent of the sampler.
double basis(const std::vector<double>& u, std::size_t i, std::size_t p, double t) {
  if (p == 0) {
    if (u[i] <= t && t < u[i + 1]) return 1.0;
    // The closed right end belongs to the last non-empty span.
    return t == u.back() && u[i] < u[i + 1] && u[i + 1] == u.back() ? 1.0 : 0.0;
  }
  double out = 0.0;
  if (u[i + p] != u[i]) out += (t - u[i]) / (u[i + p] - u[i]) * basis(u, i, p - 1, t);
  if (u[i + p + 1] != u[i + 1]) out += (u[i + p + 1] - t) / (u[i + p + 1] - u[i + 1]) * basis(u, i + 1, p - 1, t);
  return out;
}

Point2 reference_point(const Spline& s, double t) {
  Point2 num;
  double den = 0.0;
  for (std::size_t i = 0; i < s.control_points.size(); ++i) {
    const double w = s.weights.size() == s.control_points.size() ? s.weights[i] : 1.0;
    const double b = basis(s.knots, i, s.degree, t) * w;
    num += s.control_points[i] * b;
    den += b;
  }
  return num / den;
}

Spline cubic() {
  Spline s;
  s.degree = 3;
  s.control_points = {{0, 0}, {1, 3}, {4, 4}, {6, 1}, {8, 2}, {9, 6}};
  s.knots = {0, 0, 0, 0, 0.3, 1.1, 2, 2, 2, 2};
  s.weights = {1, 2, 0.5, 1, 3, 1};
  return s;
}

TEST(SampleNurbsCurve, MatchesTheBasisDefinition) {
  const Spline s = cubic();
  const auto pts = sample_nurbs_curve(s.control_points, s.weights, s.knots, 3, false, 40);
  ASSERT_EQ(pts.size(), 41u);
  for (std::size_t k = 0; k < pts.size(); ++k) expect_point(pts[k], reference_point(s, 2.0 * k / 40.0));
  expect_point(pts.front(), {0, 0});
  expect_point(pts.back(), {9, 6});

  // A rational quadratic quarter circle stays on the unit circle.
  const double h = std::sqrt(0.5);
  const Point2 arc[] = {{1, 0}, {1, 1}, {0, 1}};
  const double w[] = {1, h, 1}, knots[] = {0, 0, 0, 1, 1, 1};
  for (const Point2 p : sample_nurbs_curve(arc, w, knots, 2, false, 32)) EXPECT_NEAR(p.length(), 1.0, 1e-12);
}

TEST(SampleNurbsCurve, DegenerateInputs) {
  const Point2 cps[] = {{0, 0}, {1, 1}, {2, 0}};
  const double knots[] = {0, 0, 0, 1, 1, 1};
  EXPECT_TRUE(sample_nurbs_curve({}, {}, knots, 2, false, 8).empty());
  EXPECT_TRUE(sample_nurbs_curve(cps, {}, knots, 0, false, 8).empty());
  // A valid range shorter than 1e-10 gives the control polygon.
  const double flat[] = {0, 0, 0, 1e-11, 1e-11, 1e-11};
  const auto poly = sample_nurbs_curve(cps, {}, flat, 2, false, 8);
  EXPECT_EQ(poly, (std::vector<Point2>(std::begin(cps), std::end(cps))));
  // Weights of the wrong count are ignored.
  const double two[] = {5, 5};
  EXPECT_EQ(sample_nurbs_curve(cps, two, knots, 2, false, 8), sample_nurbs_curve(cps, {}, knots, 2, false, 8));
  // Too few knots: range [0, 1], knots beyond the list read as its ends; never out of bounds.
  EXPECT_EQ(sample_nurbs_curve(cps, {}, {}, 2, false, 4).size(), 5u);
  const double few[] = {0, 1};
  for (const Point2 p : sample_nurbs_curve(cps, {}, few, 7, false, 4)) EXPECT_TRUE(p.is_finite());
}

TEST(SampleNurbsCurve, ClosedCurvesReturnToTheStart) {
  const Point2 open[] = {{0, 0}, {5, 5}, {10, 0}};
  const double knots[] = {0, 0, 0, 1, 1, 1};
  const auto pts = sample_nurbs_curve(open, {}, knots, 2, true, 8);
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_EQ(pts.back(), pts.front());
  // Already within 0.001 of the start: no extra point.
  const Point2 loop[] = {{0, 0}, {5, 5}, {10, 0}, {0, 0.0005}};
  const double loop_knots[] = {0, 0, 0, 0.5, 1, 1, 1};
  EXPECT_EQ(sample_nurbs_curve(loop, {}, loop_knots, 2, true, 8).size(), 9u);
}

// Natural cubic spline through (s_k, v_k), second derivatives zero at both ends (classic
// tridiagonal form), evaluated at t.
double natural_cubic(const std::vector<double>& s, const std::vector<double>& v, double t) {
  const std::size_t n = s.size();
  std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double h0 = s[i] - s[i - 1], h1 = s[i + 1] - s[i];
    const double a = h0, b = 2 * (h0 + h1), cc = h1;
    const double r = 6 * ((v[i + 1] - v[i]) / h1 - (v[i] - v[i - 1]) / h0);
    const double denom = b - a * c[i - 1];
    c[i] = cc / denom;
    d[i] = (r - a * d[i - 1]) / denom;
  }
  for (std::size_t i = n - 1; i-- > 1;) m[i] = d[i] - c[i] * m[i + 1];
  std::size_t k = 0;
  while (k + 2 < n && t > s[k + 1]) ++k;
  const double h = s[k + 1] - s[k], A = (s[k + 1] - t) / h, B = (t - s[k]) / h;
  return A * v[k] + B * v[k + 1] + ((A * A * A - A) * m[k] + (B * B * B - B) * m[k + 1]) * h * h / 6;
}

TEST(SplineFit, FourOrMorePointsGiveTheNaturalCubic) {
  Spline s;
  s.fit_points = {{0, 0}, {2, 3}, {5, 3.5}, {7, 0}, {10, 1}, {12, 4}};
  s.weights = {1, 1};
  ASSERT_TRUE(s.fit_control_points());
  EXPECT_EQ(s.degree, 3);
  EXPECT_EQ(s.control_points.size(), 8u);
  EXPECT_EQ(s.knots.size(), 12u);
  EXPECT_TRUE(s.weights.empty());
  std::vector<double> chord{0}, xs{0}, ys{0};
  for (std::size_t k = 1; k < s.fit_points.size(); ++k) {
    chord.push_back(chord.back() + s.fit_points[k].distance(s.fit_points[k - 1]));
    xs.push_back(s.fit_points[k].x);
    ys.push_back(s.fit_points[k].y);
  }
  for (std::size_t k = 0; k < chord.size(); ++k) expect_point(reference_point(s, chord[k]), s.fit_points[k]);
  for (int i = 0; i <= 50; ++i) {
    const double t = chord.back() * i / 50.0;
    expect_point(reference_point(s, t), {natural_cubic(chord, xs, t), natural_cubic(chord, ys, t)});
  }
}

TEST(SplineFit, LongFitListsStayCheap) {
  // A damaged file may carry very many fit points; the refit must not need a square matrix.
  Spline s;
  for (int k = 0; k < 50000; ++k) s.fit_points.push_back({k * 0.5, std::sin(k * 0.01)});
  ASSERT_TRUE(s.fit_control_points());
  EXPECT_EQ(s.control_points.size(), 50002u);
  const double chord = s.fit_points[1].distance(s.fit_points[0]) + s.fit_points[2].distance(s.fit_points[1]);
  expect_point(reference_point(s, chord), s.fit_points[2], 1e-7);
}

TEST(SplineFit, FewPointsInterpolateAtNormalisedChordLengths) {
  Spline two;
  two.fit_points = {{1, 1}, {4, 5}};
  ASSERT_TRUE(two.fit_control_points());
  EXPECT_EQ(two.degree, 1);
  EXPECT_EQ(two.control_points, two.fit_points);
  EXPECT_EQ(two.knots, (std::vector<double>{0, 0, 1, 1}));

  Spline three;
  three.fit_points = {{0, 0}, {3, 4}, {6, 0}};
  ASSERT_TRUE(three.fit_control_points());
  EXPECT_EQ(three.degree, 2);
  EXPECT_EQ(three.knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
  for (const auto& [u, f] : {std::pair{0.0, Point2{0, 0}}, {0.5, {3, 4}}, {1.0, {6, 0}}}) expect_point(reference_point(three, u), f);
}

TEST(SplineFit, CoincidentPointsFallBackAndFailCleanly) {
  Spline s;
  s.fit_points = {{0, 0}, {0, 0}, {3, 1}, {5, 5}};
  s.control_points = {{9, 9}};
  s.degree = 2;
  EXPECT_FALSE(s.fit_control_points());  // the fallback's collocation rows repeat
  EXPECT_EQ(s.control_points, (std::vector<Point2>{{9, 9}}));
  EXPECT_EQ(s.degree, 2);
  Spline one;
  one.fit_points = {{1, 1}};
  EXPECT_FALSE(one.fit_control_points());
}

TEST(SplineEntity, SamplesCacheAndDisplayPoints) {
  Spline s = cubic();
  EXPECT_FALSE(s.samples_filled());
  EXPECT_EQ(s.samples().size(), 49u);  // 8 n segments
  EXPECT_TRUE(s.samples_filled());
  EXPECT_EQ(Spline::default_segment_count(1), 16u);
  EXPECT_EQ(Spline::default_segment_count(100), 256u);
  // A coarse chord error keeps the cache; a fine one resamples, capped at 3000 segments.
  EXPECT_EQ(s.display_points(1.0).size(), 49u);
  const auto fine = s.display_points(1e-5);
  EXPECT_GT(fine.size(), 49u);
  EXPECT_LE(fine.size(), 3001u);
  EXPECT_EQ(s.display_points(1e-12).size(), 3001u);
  const Spline copy = s;
  EXPECT_FALSE(copy.samples_filled());  // copies start empty
  s.translate(1, 0);
  EXPECT_FALSE(s.samples_filled());
  expect_point(s.samples().front(), {1, 0});
}

TEST(SplineEntity, ConcurrentReadersFillTheCacheOnce) {
  const Spline s = cubic();
  std::vector<const std::vector<Point2>*> seen(8, nullptr);
  {
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < seen.size(); ++i) readers.emplace_back([&, i] { seen[i] = &s.samples(); });
  }
  for (const auto* p : seen) EXPECT_EQ(p, seen[0]);
  EXPECT_EQ(seen[0]->size(), 49u);
}

TEST(SplineEntity, BoundsHitAndSnaps) {
  Spline s = cubic();
  EXPECT_EQ(s.bounds(), (Bounds2D{{0, 0}, {9, 6}}));
  Spline fit_only;
  fit_only.fit_points = {{1, 2}, {3, -1}};
  EXPECT_EQ(fit_only.bounds(), (Bounds2D{{1, -1}, {3, 2}}));
  EXPECT_EQ(Spline{}.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  EXPECT_TRUE(Spline{}.snap_points().empty());
  EXPECT_FALSE(Spline{}.hit_test({0, 0}, 1.0));

  const Point2 on = reference_point(s, 0.7);
  EXPECT_TRUE(s.hit_test(on, 1e-3));
  EXPECT_TRUE(s.hit_test(on + Point2{0.05, 0}, 0.1));
  EXPECT_FALSE(s.hit_test({4, -3}, 0.5));

  const auto snaps = s.snap_points();
  ASSERT_EQ(snaps.size(), 9u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(snaps[i], (SnapPoint{SnapPointKind::Node, s.control_points[i].x, s.control_points[i].y}));
  }
  const auto& pts = s.samples();
  EXPECT_EQ(snaps[6], (SnapPoint{SnapPointKind::Endpoint, pts.front().x, pts.front().y}));
  EXPECT_EQ(snaps[7], (SnapPoint{SnapPointKind::Endpoint, pts.back().x, pts.back().y}));
  EXPECT_EQ(snaps[8], (SnapPoint{SnapPointKind::Midpoint, pts[24].x, pts[24].y}));
  EXPECT_EQ(s.cache_key(), 0u);
  EXPECT_EQ(s.type_name(), "Spline");
}

TEST(SplineEntity, GripsFollowTheEditingMode) {
  Spline s;
  s.fit_points = {{0, 0}, {2, 3}, {5, 3.5}, {7, 0}};
  ASSERT_TRUE(s.fit_control_points());
  ASSERT_EQ(s.grip_points().size(), 4u);  // fit points
  EXPECT_EQ(s.grip_points()[1], (SnapPoint{SnapPointKind::Node, 2, 3}));
  EXPECT_FALSE(s.move_grip(4, {1, 1}));
  EXPECT_TRUE(s.move_grip(1, {2, 5}));    // refits through the moved point
  EXPECT_EQ(s.control_points.size(), 6u);
  double best = 1e9;
  for (int i = 0; i <= 2000; ++i) best = std::min(best, reference_point(s, s.knots.back() * i / 2000.0).distance({2, 5}));
  EXPECT_LT(best, 1e-2);

  s.control_vertex_mode = true;
  ASSERT_EQ(s.grip_points().size(), 6u);  // control points now
  EXPECT_FALSE(s.move_grip(6, {0, 0}));
  (void)s.samples();
  EXPECT_TRUE(s.move_grip(0, {-1, -1}));
  EXPECT_EQ(s.control_points[0], (Point2{-1, -1}));
  EXPECT_TRUE(s.fit_points.empty());      // dropped for good
  EXPECT_FALSE(s.samples_filled());
}

TEST(SplineEntity, TransformsMoveControlAndFitPoints) {
  Spline s = cubic();
  s.fit_points = {{1, 0}, {2, 0}};
  const std::vector<double> knots = s.knots, weights = s.weights;
  s.rotate({0, 0}, pi / 2);
  expect_point(s.control_points[1], {-3, 1});
  expect_point(s.fit_points[1], {0, 2});
  s.scale({0, 0}, 2);
  expect_point(s.control_points[1], {-6, 2});
  s.mirror({0, 0}, {0, 1});
  expect_point(s.control_points[1], {6, 2});
  expect_point(s.fit_points[0], {0, 2});
  s.mirror({1, 1}, {1, 1});
  expect_point(s.control_points[1], {6, 2});
  EXPECT_EQ(s.knots, knots);
  EXPECT_EQ(s.weights, weights);
  // The samples follow the moved control points.
  expect_point(s.samples().back(), s.control_points.back());
}

TEST(SplineEntity, WindowsAndDraw) {
  const Spline s = cubic();
  EXPECT_TRUE(s.inside_window({0, 0}, {9, 6}));
  EXPECT_FALSE(s.inside_window({0, 0}, {8.9, 6}));
  EXPECT_TRUE(s.crosses_window({8, 4}, {10, 7}));
  EXPECT_FALSE(s.crosses_window({10, 0}, {11, 1}));
  EXPECT_FALSE(s.crosses_window({0.0, 5.0}, {0.5, 6.0}));  // inside the box, away from the curve
  EXPECT_FALSE(Spline{}.inside_window({-1, -1}, {1, 1}));

  RecordingPainter rec;
  s.draw(rec, ScreenMap{}, Rgba8{5, 5, 5, 255}, true);
  ASSERT_EQ(rec.ops().size(), 1u);
  const auto& line = std::get<op::Polyline>(rec.ops()[0]);
  EXPECT_EQ(line.pts.size(), 49u);
  EXPECT_FALSE(line.closed);
  EXPECT_EQ(line.stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
  RecordingPainter none;
  Spline{}.draw(none, ScreenMap{}, Rgba8{}, false);
  EXPECT_TRUE(none.ops().empty());

  const std::unique_ptr<Entity> copy = s.clone_box();
  ASSERT_NE(entity_cast<Spline>(*copy), nullptr);
  EXPECT_EQ(entity_cast<Spline>(*copy)->control_points, s.control_points);
}

}  // namespace
}  // namespace orvo::cad::entities
