#include <orvo/cad/hatch/ring_nesting.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::hatch {
namespace {

std::vector<Point2> square(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

TEST(GroupHatchRegions, IslandStylesOnThreeNestedSquares) {
  // Listed inner first, so positions and area order differ.
  const std::vector<std::vector<Point2>> rings{square(4, 4, 2), square(0, 0, 10), square(2, 2, 6)};
  struct Case {
    std::uint8_t style;
    std::vector<HatchRegion> expected;
  };
  const Case cases[] = {
      {0, {{0, {}}, {1, {2}}}},
      {1, {{1, {2}}}},
      {2, {{0, {}}, {1, {}}, {2, {}}}},
      {7, {{1, {2}}}},  // unknown styles behave as outer
  };
  for (const Case& c : cases) EXPECT_EQ(group_hatch_regions(rings, {}, c.style), c.expected) << int(c.style);
}

TEST(GroupHatchRegions, ExternalFlagsAndSmallRings) {
  // An external square inside another external ring, with a third unmarked ring: mixed flags.
  const std::vector<std::vector<Point2>> rings{square(0, 0, 10), square(2, 2, 3), square(6, 6, 2), {{0, 0}, {1, 1}}};
  const std::vector<std::uint32_t> flags{1, 1, 0};
  const auto regions = group_hatch_regions(rings, flags, 0);
  EXPECT_EQ(regions, (std::vector<HatchRegion>{{0, {2}}, {1, {}}}));
  // Side by side: two regions in input order.
  const std::vector<std::vector<Point2>> apart{square(0, 0, 2), square(5, 0, 2)};
  EXPECT_EQ(group_hatch_regions(apart, {}, 0), (std::vector<HatchRegion>{{0, {}}, {1, {}}}));
  // One participating ring is a region whatever the style.
  const std::vector<std::vector<Point2>> lone{{{0, 0}, {1, 0}}, square(0, 0, 1)};
  EXPECT_EQ(group_hatch_regions(lone, {}, 1), (std::vector<HatchRegion>{{1, {}}}));
}

TEST(RingInsideRing, NotchOfAUShape) {
  const std::vector<Point2> u{{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}};
  const auto in_notch = square(4, 5, 2);
  EXPECT_FALSE(ring_inside_ring(in_notch, u));
  EXPECT_TRUE(ring_inside_ring(square(1, 1, 1), u));
  const std::vector<std::vector<Point2>> rings{u, in_notch};
  EXPECT_EQ(group_hatch_regions(rings, {}, 0), (std::vector<HatchRegion>{{0, {}}, {1, {}}}));
}

}  // namespace
}  // namespace orvo::cad::hatch
