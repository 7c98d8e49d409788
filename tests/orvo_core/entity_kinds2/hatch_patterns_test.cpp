#include <orvo/cad/entities/hatch_patterns.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::entities {
namespace {

class HatchPatterns : public ::testing::Test {
 protected:
  void TearDown() override { set_last_dxf_measurement(1); }
};

TEST_F(HatchPatterns, BuiltInTableScaledAndTurned) {
  const HatchPatternSets none;
  const auto ansi = resolve_hatch_pattern("ansi31", 2, 0, none);
  ASSERT_TRUE(ansi);
  ASSERT_EQ(ansi->size(), 1u);
  EXPECT_EQ((*ansi)[0].angle, 45);
  EXPECT_NEAR((*ansi)[0].offset.x, -4.490128, 1e-6);
  EXPECT_NEAR((*ansi)[0].offset.y, 4.490128, 1e-6);
  const auto line = resolve_hatch_pattern("LINE", 1, 90, none);
  ASSERT_TRUE(line);
  EXPECT_EQ((*line)[0].angle, 90);
  EXPECT_NEAR((*line)[0].offset.x, -3.175, 1e-12);
  EXPECT_NEAR((*line)[0].offset.y, 0, 1e-12);
  const auto tiny = resolve_hatch_pattern("DOTS", -5, 0, none);
  EXPECT_NEAR((*tiny)[0].dashes[1], -1.5875 * 0.001, 1e-15);
  const auto brick = resolve_hatch_pattern("brick", 1, 90, none);
  ASSERT_EQ(brick->size(), 4u);
  EXPECT_NEAR((*brick)[3].base.y, 9.524999999999999, 1e-12);  // origin turned with the rotation
  EXPECT_EQ(builtin_hatch_pattern("AR-BRSTON"), builtin_hatch_pattern("BRICK"));
  EXPECT_FALSE(resolve_hatch_pattern("NOSUCHNAME", 1, 0, none));
}

TEST_F(HatchPatterns, FileSetsWinByMeasurement) {
  HatchPatternSets sets;
  sets.imperial["ANSI31"] = {PatternLine{10, {0, 0}, {0, 1}, {}}};
  sets.metric["ANSI31"] = {PatternLine{20, {0, 0}, {0, 1}, {}}};
  set_last_dxf_measurement(0);
  EXPECT_EQ(resolve_hatch_pattern("Ansi31", 1, 0, sets)->front().angle, 10);
  set_last_dxf_measurement(1);
  EXPECT_EQ(resolve_hatch_pattern("Ansi31", 1, 0, sets)->front().angle, 20);
  sets.metric.clear();  // an empty preferred set falls back to the other
  EXPECT_EQ(resolve_hatch_pattern("Ansi31", 1, 0, sets)->front().angle, 10);
  // Names missing from the sets still come from the built-in table, in inches for an inch drawing.
  EXPECT_TRUE(resolve_hatch_pattern("CROSS", 1, 0, sets));
  set_last_dxf_measurement(0);
  EXPECT_NEAR(resolve_hatch_pattern("LINE", 1, 90, sets)->front().offset.x, -0.125, 1e-12);
}

}  // namespace
}  // namespace orvo::cad::entities
