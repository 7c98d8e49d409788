#include <hovik/tess/face_tess.hpp>
#include <hovik/tess/refine.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace hovik::tess {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

TEST(ParamRange, PeriodicValuesTakeTheShortestArc) {
  const struct {
    std::vector<double> values;
    double lo, hi;
  } cases[] = {
      {{0.1, 6.2}, 6.2, 6.2 + (0.1 - 6.2 + kTwoPi)},                   // crosses the seam
      {{0.0, std::numbers::pi / 2, std::numbers::pi, 3 * std::numbers::pi / 2}, 0.0, kTwoPi},  // gap of π/2: whole turn
      {{1.0, 2.0, 3.0}, 1.0, 3.0},                                     // wrap-around gap is largest
      {{7.0}, 7.0 - kTwoPi, 7.0 - kTwoPi},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto [lo, hi] = param_range(cases[i].values, true);
    EXPECT_NEAR(lo, cases[i].lo, 1e-12) << i;
    EXPECT_NEAR(hi, cases[i].hi, 1e-12) << i;
  }
  // -0.5 reduces to 5.783; the gap 0.5 → 5.783 (5.28) beats the wrap gap (1.0): the box runs
  // from 5.783 round the seam to 0.5 + 2π.
  const std::vector<double> seam{-0.5, 0.5};
  const auto [lo, hi] = param_range(seam, true);
  EXPECT_NEAR(lo, kTwoPi - 0.5, 1e-12);
  EXPECT_NEAR(hi, kTwoPi + 0.5, 1e-12);
}

TEST(ParamRange, PlainValuesIgnoreNan) {
  const std::vector<double> v{3.0, std::nan(""), -1.0, 2.0};
  EXPECT_EQ(param_range(v, false), (std::pair<double, double>{-1.0, 3.0}));
  EXPECT_EQ(param_range(std::vector<double>{}, true), (std::pair<double, double>{0.0, 0.0}));
}

TEST(AllOnBoxBorder, CornersAreOnTheBorderAndTheCentreIsNot) {
  const ParamBox box{0, 2, 0, 1};
  const std::vector<kit::Vec2> corners{{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  const std::vector<kit::Vec2> centre{{1, 0.5}};
  EXPECT_TRUE(all_on_box_border(corners, box, 0.04, 0.02));
  EXPECT_FALSE(all_on_box_border(centre, box, 0.04, 0.02));
  EXPECT_TRUE(all_on_box_border(centre, box, 1.01, 0.0));
  EXPECT_TRUE(all_on_box_border(std::vector<kit::Vec2>{}, box, 0.0, 0.0));
}

TEST(RefineInterval, CircleSampleCountsFollowTheRadius) {
  const TessOptions opts{.chord_tolerance = 0.02, .angle_tolerance = 0.26, .crease_angle = 0.2617994,
                         .min_segments = 1, .max_points = 512};
  const struct {
    double radius, sweep;
    std::size_t count;
  } cases[] = {{1, kTwoPi, 17}, {10, kTwoPi, 65}, {100, kTwoPi, 257}, {1000, kTwoPi, 513}, {1, kTwoPi / 4, 5}};
  for (const auto& c : cases) {
    const auto params = refine_interval(0.0, c.sweep, [&](double t) {
      return kit::Vec3{c.radius * std::cos(t), c.radius * std::sin(t), 0.0};
    }, opts);
    EXPECT_EQ(params.size(), c.count) << c.radius;
    EXPECT_EQ(params.front(), 0.0);
    EXPECT_EQ(params.back(), c.sweep);
  }
}

TEST(RefineInterval, MinSegmentsSetsTheStartingList) {
  const auto line = [](double t) { return kit::Vec3{t, 0, 0}; };
  TessOptions opts;
  opts.min_segments = 0;
  EXPECT_EQ(refine_interval(0.0, 1.0, line, opts).size(), 2u);
  opts.min_segments = 4;
  EXPECT_EQ(refine_interval(0.0, 1.0, line, opts), (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
  // A decreasing interval runs backwards.
  opts.min_segments = 2;
  EXPECT_EQ(refine_interval(1.0, -1.0, line, opts), (std::vector<double>{1.0, 0.5, 0.0}));
}

}  // namespace
}  // namespace hovik::tess
