// Where the cursor goes without an object snap: along an acquired extension, onto a tracking
// path, or where two tracking paths cross; and the overlay then draws those paths.
#include <orvo/ui/viewport/cursor_tracking.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport {
namespace {

using kit::Vec2;
constexpr double kPi = std::numbers::pi;

TEST(CursorTracking, ExtensionLinesAndArcs) {
  paint::ExtensionState s;
  s.lines.push_back({{10, 0}, 0.0, cad::entities::EntityId{1}});  // a line's end going on to +x
  // zoom 1: 8 units of reach.
  auto hit = resolve_extension_snap(s, {20, 5}, 1.0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->point, (Vec2{20, 0}));
  ASSERT_TRUE(hit->line);
  EXPECT_EQ(hit->line->start, (Vec2{10, 0}));
  EXPECT_FALSE(resolve_extension_snap(s, {20, 9}, 1.0));  // beyond reach
  EXPECT_FALSE(resolve_extension_snap(s, {5, 0}, 1.0));   // behind the end

  // A quarter arc acquired at its end (90 degrees) goes on counter-clockwise, short of its start.
  paint::ExtensionState a;
  a.arcs.push_back({{0, 0}, 10.0, kPi / 2, kPi / 2, true, cad::entities::EntityId{2}});
  hit = resolve_extension_snap(a, {-10, 1}, 1.0);
  ASSERT_TRUE(hit);
  ASSERT_TRUE(hit->arc);
  EXPECT_TRUE(hit->arc->counter_clockwise);
  EXPECT_NEAR(hit->point.x, -9.95, 0.01);
  EXPECT_FALSE(resolve_extension_snap(a, {7, 7}, 1.0));  // on the arc itself
}

TEST(CursorTracking, PathsAndTheirCrossing) {
  const std::vector<Vec2> acquired{{0, 0}, {10, 10}};
  // Near the horizontal through (0, 0) only.
  const paint::TrackingResult one = resolve_tracking(acquired, {30, 2}, 1.0, {});
  const auto* single = std::get_if<paint::TrackingSinglePath>(&one);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->angle, 0.0);
  EXPECT_EQ(single->tracked, (Vec2{30, 0}));
  EXPECT_EQ(tracked_point(one), (std::optional<Vec2>{Vec2{30, 0}}));
  // Near (10, 0): the horizontal through (0, 0) meets the vertical through (10, 10).
  const paint::TrackingResult two = resolve_tracking(acquired, {11, 1}, 1.0, {});
  const auto* cross = std::get_if<paint::TrackingTwoPaths>(&two);
  ASSERT_NE(cross, nullptr);
  EXPECT_NEAR(cross->intersection.x, 10.0, 1e-9);
  EXPECT_NEAR(cross->intersection.y, 0.0, 1e-9);
  // More than 10 degrees off every path: nothing.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(resolve_tracking({{{0, 0}}}, {30, 9}, 0.01, {})));
  // With polar angles of 45 degrees the diagonal through (0, 0) is tracked too.
  const paint::TrackingResult diagonal = resolve_tracking({{{0, 0}}}, {20, 21}, 1.0, {true, 45.0, {}});
  ASSERT_TRUE(std::holds_alternative<paint::TrackingSinglePath>(diagonal));
  EXPECT_EQ(std::get<paint::TrackingSinglePath>(diagonal).angle, 45.0);
}

}  // namespace
}  // namespace orvo::ui::viewport
