#include <hovik/boolean/marching.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace hovik::boolean {
namespace {

// n points along a quarter circle of radius 1 with their unit tangents.
MarchTrace arc_trace(std::size_t n, bool closed) {
  MarchTrace t;
  for (std::size_t i = 0; i < n; ++i) {
    const double a = 1.5 * static_cast<double>(i) / static_cast<double>(n);
    t.points.push_back({std::cos(a), std::sin(a), 0});
    t.tangents.push_back({-std::sin(a), std::cos(a), 0});
  }
  t.closed = closed;
  return t;
}

struct FitCase {
  std::size_t points;
  std::size_t samples;
};

TEST(FitTracedCurve, SampleCountsAndEnds) {
  for (const FitCase c : {FitCase{2, 2}, FitCase{40, 40}, FitCase{80, 41}, FitCase{100, 51}}) {
    SCOPED_TRACE(c.points);
    const MarchTrace t = arc_trace(c.points, false);
    const geom::Curve fitted = fit_traced_curve(t, 1e-6);
    const auto& b = std::get<geom::BSplineCurve>(fitted.kind);
    EXPECT_EQ(b.degree(), 3);
    EXPECT_EQ(b.control_points().size(), 3 * c.samples - 2);
    EXPECT_EQ(b.knots().size(), 3 * c.samples + 2);
    EXPECT_LT(b.evaluate(0.0).point.distance(t.points.front()), 1e-12);
    EXPECT_LT(b.evaluate(1.0).point.distance(t.points.back()), 1e-12);
  }
}

TEST(FitTracedCurve, ClosedTraceComesBackToItsStart) {
  const MarchTrace t = arc_trace(10, true);
  const geom::Curve fitted = fit_traced_curve(t, 1e-6);
  const auto& b = std::get<geom::BSplineCurve>(fitted.kind);
  EXPECT_TRUE(b.closed());
  EXPECT_EQ(b.control_points().size(), 3 * 11 - 2);  // the first point appended
  EXPECT_LT(b.evaluate(1.0).point.distance(t.points.front()), 1e-12);
}

}  // namespace
}  // namespace hovik::boolean
