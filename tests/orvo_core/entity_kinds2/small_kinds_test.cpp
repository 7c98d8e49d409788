#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/light.hpp>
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

TEST(CenterMarkEntity, SegmentsSnapsAndDetaching) {
  CenterMark m(EntityId{1}, {0, 0}, 10, 2, 0.0, true);
  EXPECT_EQ(m.pattern_scale, 1.0);
  m.associated = EntityId{7};
  m.associated_handle = "2F";
  const auto segs = m.segments();
  ASSERT_EQ(segs.size(), 6u);
  EXPECT_EQ(segs[2].from, (Point2{-12, 0}));
  EXPECT_EQ(segs[2].to, (Point2{-2, 0}));
  EXPECT_EQ(segs[0].to, (Point2{1, 0}));
  EXPECT_EQ(m.snap_points().size(), 13u);
  EXPECT_EQ(m.snap_points()[0].kind, SnapPointKind::Center);
  EXPECT_TRUE(m.hit_test({-7, 0.05}, 0.1));
  EXPECT_FALSE(m.hit_test({-1.5, 0}, 0.1));  // the gap between arm and extension line
  m.show_extension_lines = false;
  EXPECT_EQ(m.segments().size(), 2u);
  EXPECT_TRUE(m.crosses_window({12, 12}, {20, 20}));  // the box holds the extension reach regardless
  EXPECT_FALSE(m.move_grip(1, {0, 0}));
  EXPECT_FALSE(m.detached);
  m.scale({0, 0}, -2);
  EXPECT_EQ(m.size, 20);
  EXPECT_EQ(m.extension, 4);
  EXPECT_TRUE(m.detached);
  EXPECT_EQ(m.associated, EntityId{7});
  EXPECT_EQ(m.associated_handle, "2F");
}

TEST(CenterMarkEntity, DashesOnlyWhenThePatternIsLargeEnough) {
  const CenterMark m(EntityId{1}, {0, 0}, 10, 2, 1.0, true);
  const auto count = [&](double px_per_unit) {
    RecordingPainter rec;
    m.draw(rec, ScreenMap::plan({0, 0}, px_per_unit, 1000, 1000), Rgba8{1, 2, 3, 255}, false);
    return rec.ops().size();
  };
  EXPECT_EQ(count(5.0), 6u);  // 0.625 x 5 < 4: solid
  // At 10 px per unit an extension line is 100 px long: dashes of 2.5 and 1.25 px between
  // gaps of 1.25 px, a period of 6.25 px, 16 periods with two dashes each.
  EXPECT_EQ(count(10.0), 2u + 4u * 32u);
}

TEST(CameraEntity, GlyphHitsAndGrips) {
  Camera c(EntityId{1}, {0, 0, 5}, {10, 0, 1});
  c.name = "Camera1";
  RecordingPainter rec;
  c.draw(rec, ScreenMap::plan({0, 0}, 4.0, 200, 200), Rgba8{}, false);
  ASSERT_EQ(rec.ops().size(), 5u);
  EXPECT_EQ(std::get<op::Text>(rec.ops()[4]).text, "Camera1");
  EXPECT_EQ(std::get<op::Circle>(rec.ops()[3]).r, 3.5f);
  c.name.clear();
  RecordingPainter unnamed, same;
  c.draw(unnamed, ScreenMap::plan({0, 0}, 4.0, 200, 200), Rgba8{}, false);
  EXPECT_EQ(unnamed.ops().size(), 4u);
  const Camera collapsed(EntityId{2}, {1, 1, 0}, {1, 1, 0});
  collapsed.draw(same, ScreenMap{}, Rgba8{}, false);  // no direction: collapses, does not fail
  EXPECT_EQ(same.ops().size(), 4u);

  EXPECT_TRUE(c.hit_test({10.8, 0}, 0.1));
  EXPECT_FALSE(c.hit_test({5, 0}, 0.1));
  ASSERT_TRUE(c.move_grip(1, {20, 0}));
  EXPECT_EQ(c.position.x, 0);
  EXPECT_FALSE(c.move_grip(2, {0, 0}));
  c.scale({0, 0}, 2);
  EXPECT_EQ(c.position.z, 10);
  EXPECT_EQ(c.target.x, 40);
  c.rotate({0, 0}, std::numbers::pi);
  EXPECT_EQ(c.position.z, 10);
}

TEST(LightAndRectangle, LightsByType) {
  LightEntity point(EntityId{1}, LightType::Point, {1, 1, 0}, {5, 5, 0});
  EXPECT_EQ(point.bounds().max, (Point2{1, 1}));
  EXPECT_FALSE(point.move_grip(1, {0, 0}));
  EXPECT_EQ(point.snap_points().size(), 1u);
  RecordingPainter p;
  point.draw(p, ScreenMap{}, Rgba8{}, false);
  EXPECT_EQ(p.ops().size(), 9u);  // ring and eight rays

  LightEntity spot(EntityId{2}, LightType::Spot, {0, 0, 0}, {10, 0, 0});
  EXPECT_EQ(spot.hotspot_angle, 44.0f);
  EXPECT_TRUE(spot.crosses_window({-1, -1}, {1, 1}));
  EXPECT_FALSE(spot.inside_window({-1, -1}, {1, 1}));
  RecordingPainter s;
  spot.draw(s, ScreenMap{}, Rgba8{}, false);
  EXPECT_EQ(s.ops().size(), 5u);  // disc, line, cone of three
  LightEntity close = spot;
  close.target = {0.5, 0, 0};
  RecordingPainter c;
  close.draw(c, ScreenMap{}, Rgba8{}, false);
  EXPECT_EQ(c.ops().size(), 2u);  // within a pixel: no cone
  ASSERT_TRUE(spot.move_grip(1, {3, 3}));
  EXPECT_EQ(spot.target.x, 3);
}

TEST(LightAndRectangle, RectangleGrips) {
  Rectangle r(EntityId{1}, {10, 10}, {0, 0});  // stored upper right first
  EXPECT_TRUE(r.hit_test({5, 10.05}, 0.1));
  const auto g = r.grip_points();
  ASSERT_EQ(g.size(), 9u);
  EXPECT_EQ(g[0], (SnapPoint{SnapPointKind::Endpoint, 0, 0}));
  EXPECT_EQ(g[8], (SnapPoint{SnapPointKind::GeometricCenter, 5, 5}));
  // The displayed lower-left grip writes corner1, which is the stored upper-right corner.
  ASSERT_TRUE(r.move_grip(0, {-1, -1}));
  EXPECT_EQ(r.corner1, (Point2{-1, -1}));
  EXPECT_EQ(r.bounds().max, (Point2{0, 0}));
  ASSERT_TRUE(r.move_grip(8, {0, 0}));
  EXPECT_EQ(r.corner1, (Point2{-0.5, -0.5}));
  EXPECT_FALSE(r.move_grip(9, {0, 0}));
  Rectangle turned(EntityId{2}, {0, 0}, {10, 0});
  turned.rotate({0, 0}, std::numbers::pi / 4);
  EXPECT_NEAR(turned.bounds().max.y, std::sqrt(50.0), 1e-12);
}

}  // namespace
}  // namespace orvo::cad::entities
