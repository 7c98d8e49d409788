#include <orvo/cad/editing/ellipse_cut.hpp>
#include <orvo/cad/editing/fillet.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;

// The nearest-parameter search resolves to a small fraction of one sample step, not to rounding.
constexpr double kParamTol = 1e-4;

const EllipseShape kFull{{0, 0}, {10, 0}, 0.5, 0.0, kTwoPi, true};

TEST(EllipseCut, NearestParameterAndOsculatingCircle) {
  EXPECT_NEAR(closest_ellipse_param(kFull, {0, 5}), kPi / 2, kParamTol);
  EXPECT_NEAR(closest_ellipse_param(kFull, {0, 7}), kPi / 2, kParamTol);
  const EllipseShape upper{{0, 0}, {10, 0}, 0.5, 0.0, kPi, false};
  EXPECT_NEAR(closest_ellipse_param(upper, upper.point_at(1.0)), 1.0, kParamTol);
  const OsculatingCircle tip = osculating_circle(kFull, 0.0);
  EXPECT_NEAR(tip.radius, 2.5, kTol);
  expect_point(tip.center, {7.5, 0});
  const OsculatingCircle top = osculating_circle(kFull, kPi / 2);
  EXPECT_NEAR(top.radius, 20.0, kTol);  // a^2 / b
  expect_point(top.center, {0, -15});
}

TEST(EllipseCut, ArcEndsAndFullEllipseGap) {
  const EllipseShape upper{{0, 0}, {10, 0}, 0.5, 0.0, kPi, false};
  EllipseAfterCut cut = ellipse_cut_at(upper, kPi / 2, {0, 5});  // midway: the end moves
  EXPECT_FALSE(cut.replaced);
  EXPECT_NEAR(cut.start, 0.0, kTol);
  EXPECT_NEAR(cut.end, kPi / 2, kTol);
  cut = ellipse_cut_at(upper, 0.5, {0, 5});
  EXPECT_NEAR(cut.start, 0.5, kTol);
  EXPECT_NEAR(cut.end, kPi, kTol);
  // Pick just counter-clockwise of the cut: the gap lies before the cut.
  cut = ellipse_cut_at(kFull, 1.0, kFull.point_at(1.2));
  EXPECT_TRUE(cut.replaced);
  EXPECT_NEAR(cut.start, 1.0, kTol);
  EXPECT_NEAR(cut.end, 1.0 + kTwoPi - 0.02, kTol);
  cut = ellipse_cut_at(kFull, 1.0, kFull.point_at(0.8));
  EXPECT_NEAR(cut.start, 1.02, kTol);
  EXPECT_NEAR(cut.end, 1.0 + kTwoPi, kTol);
  // Ratio 2 comes back normalised, a quarter turn behind.
  const EllipseShape tall{{0, 0}, {5, 0}, 2.0, 0.0, kTwoPi, true};
  cut = ellipse_cut_at(tall, 1.0, tall.point_at(1.2));
  expect_point(cut.major_axis, {0, 10});
  EXPECT_NEAR(cut.ratio, 0.5, kTol);
  EXPECT_NEAR(cut.start, 1.0 - kPi / 2, kTol);
}

TEST(FilletEllipse, LineAgainstTangentLine) {
  // The ellipse picked at (10,0) stands in as the vertical line x = 10.
  const auto zero = fillet_line_ellipse({{0, 8}, {15, 8}}, {5, 8}, kFull, {10, 0}, 0.0);
  ASSERT_TRUE(zero.has_value());
  EXPECT_FALSE(zero->arc.has_value());
  EXPECT_NEAR(zero->line.end.x, 10.0, 1e-3);
  EXPECT_NEAR(zero->line.end.y, 8.0, kTol);
  EXPECT_NEAR(std::sin(zero->ellipse_cut), 0.0, kParamTol);
  const auto round = fillet_line_ellipse({{0, 8}, {15, 8}}, {5, 8}, kFull, {10, 0}, 2.0);
  ASSERT_TRUE(round.has_value());
  ASSERT_TRUE(round->arc.has_value());
  EXPECT_NEAR(round->arc->center.x, 8.0, 1e-3);
  EXPECT_NEAR(round->arc->center.y, 6.0, 1e-3);
  // A line parallel to the tangent at the pick is refused, although the picked parameter is approximate.
  EXPECT_EQ(fillet_line_ellipse({{-20, 10}, {20, 10}}, {0, 10}, kFull, {0, 5}, 1.0).error(),
            FilletError::LineEllipseTangentParallel);
  EXPECT_EQ(fillet_line_ellipse({{-20, 10}, {20, 10}}, {0, 10}, kFull, {0, 5}, 0.0).error(),
            FilletError::LineEllipseTangentParallel);
}

TEST(FilletEllipse, CircleGivenAsEllipseMatchesArcArc) {
  const ArcShape left{{0, 0}, 5, 0.0, kTwoPi};
  const EllipseShape right{{12, 0}, {5, 0}, 1.0, 0.0, kTwoPi, true};
  const auto got = fillet_arc_ellipse(left, {4, 1}, right, {8, 1}, 1.0);
  ASSERT_TRUE(got.has_value());
  expect_point(got->arc.center, {6, 0});
  expect_angle(got->arc_cut_angle, 0.0);
  EXPECT_NEAR(got->ellipse_cut, kPi, kParamTol);
  const EllipseShape left_e{{0, 0}, {5, 0}, 1.0, 0.0, kTwoPi, true};
  const auto both = fillet_ellipse_ellipse(left_e, {4, 1}, right, {8, 1}, 1.0);
  ASSERT_TRUE(both.has_value());
  expect_point(both->arc.center, {6, 0});
  EXPECT_EQ(fillet_arc_ellipse(left, {4, 1}, right, {8, 1}, 0.0).error(), FilletError::ArcEllipseNeedsRadius);
  EXPECT_EQ(fillet_arc_ellipse({{40, 0}, 5, 0.0, kTwoPi}, {36, 0}, right, {8, 1}, 1.0).error(),
            FilletError::NoArcEllipseFillet);
}

}  // namespace
}  // namespace orvo::cad::editing
