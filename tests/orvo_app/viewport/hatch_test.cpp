#include <orvo/ui/viewport/mesh/block_hatch.hpp>
#include <orvo/ui/viewport/mesh/hatch_clipping.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::ui::viewport::mesh {
namespace {

using kit::Vec2;

std::vector<Vec2> square(double cx, double cy, double side) {
  const double h = side / 2;
  return {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
}

class Hatching : public ::testing::Test {
 protected:
  void SetUp() override { tessellation_context() = TessellationContext{}; }
  std::vector<WorldLineVertex> lines;
};

TEST_F(Hatching, ClipAndCutSegments) {
  const std::vector<Vec2> sq = square(5, 5, 10);
  std::vector<Piece> in = clip_segment_to_polygon({-5, 5}, {15, 5}, sq);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_NEAR(in[0][0].x, 0, 1e-9);
  EXPECT_NEAR(in[0][1].x, 10, 1e-9);
  in = clip_segment_to_polygon({2, 5}, {8, 5}, sq);  // wholly inside: one piece 0..1
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0][0], (Vec2{2, 5}));
  const std::vector<Piece> out = cut_segment_by_polygon({-5, 5}, {15, 5}, square(5, 5, 4));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0][1].x, 3, 1e-9);
  EXPECT_NEAR(out[1][0].x, 7, 1e-9);
  // A diagonal through a vertex where the boundary passes through crosses there once.
  const std::vector<Vec2> diamond{{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  in = clip_segment_to_polygon({-2, 0}, {2, 0}, diamond);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_NEAR(in[0][0].x, -1, 1e-9);
  EXPECT_NEAR(in[0][1].x, 1, 1e-9);
}

TEST_F(Hatching, PatternDashesKeepTheirPhase) {
  const std::vector<double> dash_gap{0.5, -0.25};
  emit_pattern_dashes({0, 0}, {1, 0}, dash_gap, 0.6, 1, lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[0].x, 0.15, 1e-6);
  EXPECT_NEAR(lines[1].x, 0.65, 1e-6);
  EXPECT_NEAR(lines[2].x, 0.9, 1e-6);
  EXPECT_NEAR(lines[3].x, 1.0, 1e-6);
  lines.clear();
  const std::vector<double> dots{0, -1};
  emit_pattern_dashes({0, 0}, {2, 0}, dots, 0, 1, lines);
  EXPECT_TRUE(lines.empty());
  std::vector<WorldLineVertex> placed = take_pending_dots();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_FLOAT_EQ(placed[1].x, 1.0f);
  const std::vector<double> gap_dot_gap{-0.5, 0, -0.5};
  emit_pattern_dashes({0, 0}, {0.5, 0}, gap_dot_gap, 0, 1, lines);
  placed = take_pending_dots();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].x, 0.5f);
  const std::vector<double> half{0.5, -0.5};
  emit_pattern_dashes({0, 0}, {1, 0}, half, -0.1, 1, lines);  // starts at t = -1
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].x, 0.1, 1e-6);
  EXPECT_NEAR(lines[1].x, 0.6, 1e-6);
}

TEST_F(Hatching, IslandStylesGroupNestedLoops) {
  const std::vector<HatchLoop> loops{{square(0, 0, 10), 0}, {square(0, 0, 4), 0}, {square(0, 0, 2), 0}};
  std::vector<HatchRegion> r = hatch_regions(loops, 0);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].holes.size(), 1u);
  EXPECT_EQ(r[0].holes[0], square(0, 0, 4));
  EXPECT_EQ(r[1].outer, square(0, 0, 2));
  r = hatch_regions(loops, 1);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].holes.size(), 1u);
  r = hatch_regions(loops, 2);
  EXPECT_EQ(r.size(), 3u);
}

TEST_F(Hatching, BlockPatternLinesAvoidHoles) {
  core::document::block::Hatch h;
  h.loops = {{square(0, 0, 10), 0}, {square(0, 0, 4), 0}};
  h.pattern_lines = {{0.0, {0, 0.5}, {0, 1}, {}}};  // horizontal lines one unit apart
  const BlockTransform t{};
  std::vector<FillPiece> fills;
  tessellate_block_hatch(h, t, 1, lines, fills);
  EXPECT_TRUE(fills.empty());
  // Ten lines at y = -4.5 .. 4.5; the four through the hole are cut in two.
  EXPECT_EQ(lines.size(), 2u * (10 + 4));
  for (const WorldLineVertex& v : lines) {
    EXPECT_FALSE(std::abs(v.y) < 2 && std::abs(v.x) < 2 - 1e-4) << v.x << "," << v.y;
  }
  // A reference scaled by 2 doubles the spacing: the same region then holds half as many lines.
  lines.clear();
  BlockTransform scaled{};
  scaled.sx = scaled.sy = 2;
  core::document::block::Hatch big = h;
  big.loops = {{square(0, 0, 5), 0}};
  tessellate_block_hatch(big, scaled, 1, lines, fills);
  EXPECT_EQ(lines.size(), 2u * 5u);
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
