#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;

ViewportEntity sample() { return ViewportEntity(EntityId{1}, {100, 50}, 80, 60); }

TEST(ViewportEntity, BoundsGripsAndHits) {
  const ViewportEntity v = sample();
  EXPECT_EQ(v.type_name(), "Viewport");
  EXPECT_EQ(v.bounds(), (Bounds2D{{60, 20}, {140, 80}}));
  const std::vector<SnapPoint> want{{SnapPointKind::Center, 100, 50}, {SnapPointKind::Endpoint, 60, 20},
                                    {SnapPointKind::Endpoint, 140, 20}, {SnapPointKind::Endpoint, 140, 80},
                                    {SnapPointKind::Endpoint, 60, 80}};
  EXPECT_EQ(v.snap_points(), want);
  EXPECT_EQ(v.grip_points(), want);
  struct Case { Point2 p; double t; bool hit; };
  const Case cases[] = {{{100, 50}, 1, false}, {{100, 20.5}, 1, true}, {{140.7, 79.3}, 1, true},
                        {{141, 81}, 1, false},  // Euclidean: the corner is 1.41 away
                        {{59, 50}, 1, true}};
  for (const Case& c : cases) EXPECT_EQ(v.hit_test(c.p, c.t), c.hit) << c.p.x << "," << c.p.y;
  EXPECT_TRUE(v.inside_window({60, 20}, {140, 80}));
  EXPECT_FALSE(v.inside_window({61, 20}, {140, 80}));
  EXPECT_TRUE(v.crosses_window({140, 80}, {150, 90}));
  EXPECT_FALSE(v.crosses_window({141, 80}, {150, 90}));
}

TEST(ViewportEntity, GripMovesAndTransforms) {
  ViewportEntity v = sample();
  EXPECT_TRUE(v.move_grip(1, {150, 100}));
  EXPECT_EQ(v.center, (Point2{145, 90}));
  EXPECT_EQ(v.width, 10);
  EXPECT_EQ(v.height, 20);
  EXPECT_FALSE(v.move_grip(5, {0, 0}));
  EXPECT_TRUE(v.move_grip(0, {0, 0}));
  EXPECT_EQ(v.center, (Point2{0, 0}));
  EXPECT_EQ(v.width, 10);

  ViewportEntity r = sample();
  r.view_center = {7, 7};
  r.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(r.center.x, -50, 1e-9);
  EXPECT_NEAR(r.center.y, 100, 1e-9);
  EXPECT_NEAR(r.twist_angle, 90, 1e-9);
  EXPECT_EQ(r.width, 80);
  EXPECT_EQ(r.view_center, (Point2{7, 7}));

  ViewportEntity m = sample();
  m.twist_angle = 30;
  m.mirror({0, 0}, {0, 0});
  EXPECT_EQ(m.center, (Point2{100, 50}));
  EXPECT_EQ(m.twist_angle, -30);
  m.mirror({0, 0}, {1, 0});
  m.mirror({0, 0}, {1, 0});
  EXPECT_EQ(m.twist_angle, -30);
  EXPECT_EQ(m.center, (Point2{100, 50}));

  ViewportEntity s = sample();
  s.scale({100, 50}, -2);
  EXPECT_EQ(s.center, (Point2{100, 50}));
  EXPECT_EQ(s.width, 160);
  EXPECT_EQ(s.height, 120);
  s.translate(1, 2);
  EXPECT_EQ(s.center, (Point2{101, 52}));
}

TEST(ViewportEntity, FrameAndFixedSizeCentreMark) {
  const ViewportEntity v = sample();
  for (const double zoom : {0.5, 4.0}) {
    core::paint::RecordingPainter p;
    v.draw(p, core::paint::ScreenMap::plan({100, 50}, zoom, 400, 400), {255, 255, 255, 255}, zoom > 1);
    ASSERT_EQ(p.ops().size(), 6u);
    const auto& mark = std::get<op::Line>(p.ops()[4]);
    EXPECT_FLOAT_EQ(mark.b.x - mark.a.x, 10.0f);
    EXPECT_EQ(mark.stroke.width, 1.0f);
    EXPECT_EQ(std::get<op::Line>(p.ops()[0]).stroke.width, zoom > 1 ? 2.0f : 1.0f);
  }
}

}  // namespace
}  // namespace orvo::cad::entities
