#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

constexpr double kEps = 1e-9;

void expect_point(Point2 got, Point2 want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
}

TEST(SegmentIntersectsRect, EndsCrossingsAndTouches) {
  struct Case { Point2 a, b; bool hit; };
  const Case cases[] = {
      {{1, 1}, {20, 20}, true},     // end inside
      {{-5, 5}, {15, 5}, true},     // crosses two edges
      {{-5, 20}, {-1, -20}, false}, // passes beside
      {{10, 10}, {20, 30}, true},   // touches a corner
      {{-5, 10}, {15, 10}, true},   // lies on the top border
      {{-5, 11}, {15, 11}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(segment_intersects_rect(c.a, c.b, {0, 0}, {10, 10}), c.hit) << c.a.x << "," << c.a.y;
}

TEST(BulgeSegmentPoints, DegenerateAndSemicircle) {
  EXPECT_EQ(bulge_segment_points(0, 0, 1, 0, 0.0, 16).size(), 2u);
  EXPECT_EQ(bulge_segment_points(0, 0, 0, 0, 1.0, 16).size(), 1u);
  const auto pts = bulge_segment_points(0, 0, 2, 0, 1.0, 4);  // counter-clockwise half circle below
  ASSERT_EQ(pts.size(), 5u);
  expect_point(pts[0], {0, 0});
  expect_point(pts[2], {1, -1});
  expect_point(pts[4], {2, 0});
  expect_point(bulge_segment_points(0, 0, 2, 0, -1.0, 4)[2], {1, 1});
}

TEST(LineEntity, OperationsFollowTheConventions) {
  Line l(EntityId{7}, 0, 0, 10, 0);
  EXPECT_EQ(l.type_name(), "Line");
  l.kind = LineKind::Ray;
  EXPECT_EQ(l.type_name(), "Ray");
  EXPECT_EQ(l.cache_key(), 0u);
  EXPECT_EQ(l.bounds(), (Bounds2D{{0, 0}, {10, 0}}));
  // Square aperture: (10.5, 0.5) is 0.707 away but within 0.5 on both axes.
  EXPECT_TRUE(l.hit_test({10.5, 0.5}, 0.5));
  EXPECT_FALSE(l.hit_test({10.6, 0.0}, 0.5));
  const auto snaps = l.snap_points();
  ASSERT_EQ(snaps.size(), 3u);
  EXPECT_EQ(snaps[2], (SnapPoint{SnapPointKind::Midpoint, 5, 0}));
  EXPECT_TRUE(l.move_grip(2, {5, 3}));
  expect_point(l.start, {0, 3});
  expect_point(l.end, {10, 3});
  EXPECT_FALSE(l.move_grip(3, {0, 0}));
  const Line before = l;
  l.mirror({1, 1}, {1, 1.000001});  // too short a mirror line
  expect_point(l.start, before.start);
  l.rotate({0, 3}, std::acos(-1.0) / 2);
  expect_point(l.end, {0, 13});
  l.scale({0, 0}, -2);
  expect_point(l.start, {0, -6});
  auto copy = l.clone_box();
  ASSERT_NE(entity_cast<Line>(*copy), nullptr);
  EXPECT_EQ(copy->id(), EntityId{7});
  EXPECT_EQ(entity_cast<Line>(*copy)->kind, LineKind::Ray);
}

TEST(LineEntity, WindowsAndCoincidentPoints) {
  const Line l(EntityId{1}, 0, 0, 10, 0);
  EXPECT_TRUE(l.inside_window({0, 0}, {10, 5}));  // on the border counts as inside
  EXPECT_FALSE(l.inside_window({0.1, -1}, {10, 5}));
  EXPECT_TRUE(l.crosses_window({10, -1}, {12, 1}));  // touches the end
  Line dot(EntityId{2}, 3, 3, 3, 3);
  EXPECT_TRUE(dot.hit_test({3.1, 2.9}, 0.2));
  EXPECT_FALSE(dot.hit_test({3.3, 3.0}, 0.2));
  EXPECT_TRUE(dot.move_grip(2, {4, 4}));
  expect_point(dot.start, {4, 4});
  expect_point(dot.end, {4, 4});
}

TEST(LineEntity, DrawsOneSegment) {
  const Line l(EntityId{1}, 1, 2, 3, 4);
  RecordingPainter p;
  l.draw(p, ScreenMap(), Rgba8{5, 6, 7, 255}, false);
  l.draw(p, ScreenMap(), Rgba8{5, 6, 7, 255}, true);
  ASSERT_EQ(p.ops().size(), 2u);
  EXPECT_EQ(std::get<op::Line>(p.ops()[0]), (op::Line{{1, 2}, {3, 4}, {1.0f, Rgba8{5, 6, 7, 255}}}));
  EXPECT_EQ(std::get<op::Line>(p.ops()[1]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
}

TEST(CircleEntity, HitGripsAndWindows) {
  Circle c(EntityId{1}, 0, 0, 5);
  EXPECT_TRUE(c.hit_test({5.1, 0}, 0.2));
  EXPECT_FALSE(c.hit_test({0, 0}, 4.9));
  EXPECT_TRUE(c.hit_test({0, 0}, 5.0));
  const auto snaps = c.snap_points();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[0].kind, SnapPointKind::Center);
  EXPECT_EQ(snaps[2], (SnapPoint{SnapPointKind::Quadrant, 0, 5}));
  EXPECT_FALSE(c.move_grip(3, {0, 0}));
  EXPECT_TRUE(c.move_grip(3, {-3, -4}));
  EXPECT_DOUBLE_EQ(c.radius, 5.0);
  EXPECT_FALSE(c.move_grip(5, {1, 1}));
  // A window corner exactly on the outline crosses; a window inside the circle does not.
  EXPECT_TRUE(c.crosses_window({3, 4}, {10, 10}));
  EXPECT_FALSE(c.crosses_window({-1, -1}, {1, 1}));
  EXPECT_TRUE(c.inside_window({-5, -5}, {5, 5}));
  c.scale({10, 0}, -2);
  expect_point(c.center, {30, 0});
  EXPECT_DOUBLE_EQ(c.radius, 10.0);
  RecordingPainter p;
  c.draw(p, ScreenMap::plan({30, 0}, 2.0, 100, 100), Rgba8{}, false);
  const auto& circle = std::get<op::Circle>(p.ops().at(0));
  EXPECT_EQ(circle.c, (kit::Vec2f{50, 50}));
  EXPECT_FLOAT_EQ(circle.r, 20.0f);
  EXPECT_EQ(circle.fill, Rgba8::clear());
}

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST(ArcEntity, BoundsThroughQuadrants) {
  const Arc through_zero(EntityId{1}, 0, 0, 1, 350 * kDeg, 10 * kDeg);
  const Bounds2D b = through_zero.bounds();
  EXPECT_DOUBLE_EQ(b.max.x, 1.0);
  EXPECT_NEAR(b.min.y, -std::sin(10 * kDeg), kEps);
  EXPECT_NEAR(b.max.y, std::sin(10 * kDeg), kEps);
  const Arc same(EntityId{1}, 0, 0, 2, 1.0, 1.0);  // equal angles: a full circle for bounds
  EXPECT_EQ(same.bounds(), (Bounds2D{{-2, -2}, {2, 2}}));
  const Arc negative(EntityId{1}, 0, 0, 1, -kDeg * 270, 0.0);  // same as 90..360
  const Arc normal(EntityId{1}, 0, 0, 1, 90 * kDeg, 360 * kDeg);
  EXPECT_NEAR(negative.bounds().min.x, normal.bounds().min.x, kEps);
  EXPECT_NEAR(negative.bounds().min.y, normal.bounds().min.y, kEps);
}

TEST(ArcEntity, SnapsDrawAndHits) {
  const Arc a(EntityId{1}, 0, 0, 2, 0.0, 90 * kDeg);
  const auto snaps = a.snap_points();
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[2].kind, SnapPointKind::Center);
  EXPECT_NEAR(snaps[3].x, std::sqrt(2.0), kEps);
  const Arc same(EntityId{1}, 0, 0, 1, 0.0, 0.0);
  EXPECT_NEAR(same.snap_points()[3].x, -1.0, kEps);  // mid-angle opposite the start
  RecordingPainter p;
  a.draw(p, ScreenMap(), Rgba8{}, false);
  EXPECT_EQ(p.ops().size(), 32u);
  EXPECT_TRUE(a.hit_test({1.4142, 1.4142}, 0.01));
  EXPECT_FALSE(a.hit_test({2.0, -0.05}, 0.1));  // no tolerance on the angle window
  EXPECT_TRUE(a.crosses_window({1.9, -0.1}, {3, 0.1}));
  EXPECT_FALSE(a.crosses_window({-3, -3}, {-2.5, -2.5}));
}

TEST(ArcEntity, ThreePointGrips) {
  Arc a(EntityId{1}, 0, 0, 1, 0.0, 180 * kDeg);
  // Dragging the midpoint below the chord flips the arc so it passes the new midpoint.
  ASSERT_TRUE(a.move_grip(3, {0, -1}));
  expect_point(a.center, {0, 0});
  EXPECT_NEAR(normalize_angle(a.start_angle), kDeg * 180, kEps);
  EXPECT_NEAR(normalize_angle(a.end_angle), 0.0, kEps);
  const SnapPoint mid = a.snap_points()[3];
  expect_point({mid.x, mid.y}, {0, -1});
  // Collinear points are refused and leave the arc unchanged.
  Arc b(EntityId{1}, 0, 0, 1, 0.0, 180 * kDeg);
  const Arc saved = b;
  EXPECT_FALSE(b.move_grip(3, {0, 0}));
  EXPECT_EQ(b.start_angle, saved.start_angle);
  EXPECT_EQ(b.center, saved.center);
  // The end grip: the arc keeps passing through its old midpoint (0, 1).
  ASSERT_TRUE(b.move_grip(1, {0, -1}));
  expect_point(b.center, {0, 0});
  EXPECT_NEAR(b.start_angle, 0.0, kEps);
  EXPECT_NEAR(b.end_angle, -90 * kDeg, kEps);
}

TEST(ArcEntity, Transforms) {
  Arc a(EntityId{1}, 1, 0, 1, 0.0, 90 * kDeg);
  a.scale({0, 0}, -1);
  expect_point(a.center, {-1, 0});
  EXPECT_DOUBLE_EQ(a.start_angle, 0.0);
  a.mirror({0, 0}, {0, 1});  // about the y axis
  expect_point(a.center, {1, 0});
  EXPECT_NEAR(a.start_angle, 90 * kDeg, kEps);
  EXPECT_NEAR(a.end_angle, 180 * kDeg, kEps);
  a.rotate({0, 0}, 90 * kDeg);
  expect_point(a.center, {0, 1});
  EXPECT_NEAR(a.end_angle, 270 * kDeg, kEps);
}

}  // namespace
}  // namespace orvo::cad::entities
