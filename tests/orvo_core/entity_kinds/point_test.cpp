#include <orvo/cad/entities/point.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

TEST(PointEntity, BoundsHitAndSnaps) {
  Point pt(EntityId{3}, 0, 0);
  EXPECT_EQ(pt.type_name(), "Point");
  EXPECT_EQ(pt.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  struct Case { Point2 p; double tol; bool hit; };
  const Case cases[] = {
      {{0.5, -0.5}, 0.5, true},   // a corner of the square box
      {{0.5, 0.6}, 0.5, false},
      {{NAN, 0.0}, 1.0, false},
      {{0.0, 0.0}, 0.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(pt.hit_test(c.p, c.tol), c.hit) << c.p.x << "," << c.p.y;
  EXPECT_TRUE(pt.hit_test({0, 0}, 0.0));
  pt.position = {2, 3};
  const std::vector<SnapPoint> want{{SnapPointKind::Node, 2, 3}};
  EXPECT_EQ(pt.snap_points(), want);
  EXPECT_EQ(pt.grip_points(), want);
}

TEST(PointEntity, GripAndTransforms) {
  Point pt(EntityId{1}, 2, 0);
  EXPECT_FALSE(pt.move_grip(1, {9, 9}));
  EXPECT_EQ(pt.position, (Point2{2, 0}));
  EXPECT_TRUE(pt.move_grip(0, {5, 6}));
  EXPECT_EQ(pt.position, (Point2{5, 6}));

  pt.position = {2, 0};
  pt.rotate({1, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(pt.position.x, 1.0, 1e-12);
  EXPECT_NEAR(pt.position.y, 1.0, 1e-12);

  pt.position = {2, 0};
  pt.mirror({1, 1}, {1, 1});  // no line: unchanged
  EXPECT_EQ(pt.position, (Point2{2, 0}));
  pt.mirror({0, 0}, {0, 1});
  EXPECT_EQ(pt.position, (Point2{-2, 0}));

  pt.position = {3, 3};
  pt.scale({1, 1}, 0.5);
  EXPECT_EQ(pt.position, (Point2{2, 2}));
  pt.scale({1, 1}, 0.0);
  EXPECT_EQ(pt.position, (Point2{1, 1}));
  pt.translate(-1, 2);
  EXPECT_EQ(pt.position, (Point2{0, 3}));
}

TEST(PointEntity, WindowBordersCountAsInside) {
  const Point pt(EntityId{1}, 10, 5);
  struct Case { Point2 min, max; bool in; };
  const Case cases[] = {
      {{0, 0}, {10, 10}, true},  // on the right border
      {{10, 5}, {20, 20}, true}, // on a corner
      {{0, 0}, {9.999, 10}, false},
      {{0, 5.001}, {20, 20}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pt.inside_window(c.min, c.max), c.in);
    EXPECT_EQ(pt.crosses_window(c.min, c.max), c.in);
  }
}

TEST(PointEntity, DrawsCrossAndRingWhenHighlighted) {
  const Point pt(EntityId{1}, 0, 0);
  const ScreenMap map = ScreenMap::plan({0, 0}, 10.0, 200, 100);
  const kit::Vec2f s = map(Point2{0, 0});
  const Rgba8 red{255, 0, 0, 255};
  RecordingPainter plain;
  pt.draw(plain, map, red, false);
  ASSERT_EQ(plain.ops().size(), 2u);
  const auto& first = std::get<op::Line>(plain.ops()[0]);
  EXPECT_EQ(first.a, (kit::Vec2f{s.x - 3, s.y - 3}));
  EXPECT_EQ(first.b, (kit::Vec2f{s.x + 3, s.y + 3}));
  EXPECT_EQ(first.stroke, (core::paint::Stroke{1.0f, red}));
  const auto& second = std::get<op::Line>(plain.ops()[1]);
  EXPECT_EQ(second.a, (kit::Vec2f{s.x - 3, s.y + 3}));

  RecordingPainter lit;
  pt.draw(lit, map, red, true);
  ASSERT_EQ(lit.ops().size(), 3u);
  EXPECT_EQ(std::get<op::Line>(lit.ops()[0]).stroke, (core::paint::Stroke{1.0f, Rgba8{0, 150, 255, 255}}));
  const auto& ring = std::get<op::Circle>(lit.ops()[2]);
  EXPECT_EQ(ring.c, s);
  EXPECT_EQ(ring.r, 5.0f);
  EXPECT_EQ(ring.stroke, (core::paint::Stroke{1.0f, Rgba8{0, 100, 200, 255}}));
}

TEST(PointEntity, CloneKeepsIdAndCastsByKind) {
  Point pt(EntityId{42}, 1, 2);
  pt.properties_mut().layer = "Walls";
  const std::unique_ptr<Entity> copy = pt.clone_box();
  const Point* typed = entity_cast<Point>(*copy);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->id(), EntityId{42});
  EXPECT_EQ(typed->position, (Point2{1, 2}));
  EXPECT_EQ(typed->properties().layer, "Walls");
  pt.properties_mut().layer = "0";
  EXPECT_EQ(typed->properties().layer, "Walls");
  // No digest for points, whatever they hold.
  EXPECT_EQ(pt.cache_key(), 0u);
  pt.position = {7, 7};
  EXPECT_EQ(pt.cache_key(), 0u);
}

}  // namespace
}  // namespace orvo::cad::entities
