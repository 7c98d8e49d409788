#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/underlay.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

TEST(SectionEntityTest, FrameLabelAndBackLine) {
  tarsk::Section rec;
  rec.vertices.clear();
  SectionEntity empty(EntityId{1}, rec);
  EXPECT_EQ(empty.bounds().max, (Point2{0, 0}));
  EXPECT_TRUE(empty.hit_test({0.05, 0.05}, 0.1));
  rec.vertices = {{0, 0, 3}, {10, 0, 3}};
  rec.back_line_vertices = {{5, 8, 0}};
  SectionEntity s(EntityId{2}, rec);
  EXPECT_EQ(s.bounds().max, (Point2{10, 8}));
  EXPECT_EQ(s.snap_points().size(), 2u);
  s.translate(5, 5);
  EXPECT_EQ(s.section.vertices[0].z, 3);
  RecordingPainter p;
  s.draw(p, ScreenMap{}, Rgba8{9, 9, 9, 255}, true);
  ASSERT_EQ(p.ops().size(), 2u);
  EXPECT_EQ(std::get<op::Rect>(p.ops()[0]).stroke, (core::paint::Stroke{1.0f, Rgba8{0, 150, 255, 255}}));
  EXPECT_EQ(std::get<op::Text>(p.ops()[1]).text, "Section");
  EXPECT_EQ(std::get<op::Text>(p.ops()[1]).color.a, 120);
}

TEST(HelixEntityTest, PlanPathSegmentsAndDirection) {
  struct Case { double turns; std::size_t n; };
  for (const Case c : {Case{3, 144}, Case{0.1, 24}, Case{100, 4096}}) {
    tarsk::Helix h;
    h.turns = c.turns;
    EXPECT_EQ(HelixEntity(EntityId{1}, h).segment_count(), c.n);
  }
  tarsk::Helix h;
  h.radius = 10;
  h.turns = 1;
  for (const auto hand : {tarsk::HelixHandedness::Right, tarsk::HelixHandedness::Left}) {
    h.handedness = hand;
    RecordingPainter p;
    HelixEntity(EntityId{1}, h).draw(p, ScreenMap{}, Rgba8{1, 1, 1, 255}, false);
    const auto& path = std::get<op::Path>(p.ops().at(0));
    EXPECT_EQ(path.pts.size(), 49u);
    EXPECT_EQ(path.pts[0], (kit::Vec2f{10, 0}));
    // Identity map: world y is screen y. The set flag heads to negative y first.
    EXPECT_EQ(path.pts[1].y < 0, hand == tarsk::HelixHandedness::Right);
  }
  h.turns = 0;
  RecordingPainter degenerate;
  HelixEntity(EntityId{1}, h).draw(degenerate, ScreenMap{}, Rgba8{1, 1, 1, 255}, false);
  EXPECT_TRUE(std::holds_alternative<op::Rect>(degenerate.ops().at(0)));
  HelixEntity neg(EntityId{1}, h);
  neg.scale({0, 0}, -1);
  EXPECT_EQ(neg.helix.radius, -10);
  EXPECT_EQ(neg.bounds().max, (Point2{10, 10}));
  EXPECT_EQ(neg.snap_points()[0].kind, SnapPointKind::Center);
}

TEST(UnderlayEntityTest, FrameFromTheScaleMagnitudes) {
  tarsk::Underlay u;
  u.insertion_point = {1, 1, 0};
  u.scale = {0, 0, 0};
  EXPECT_EQ(UnderlayEntity(EntityId{1}, u).bounds().max, (Point2{2, 2}));
  u.scale = {-2, 3, 1};
  UnderlayEntity e(EntityId{1}, u);
  EXPECT_EQ(e.bounds().max, (Point2{3, 4}));
  e.rotate({1, 1}, std::numbers::pi / 2);
  EXPECT_EQ(e.bounds().max, (Point2{3, 4}));
  EXPECT_NEAR(e.underlay.rotation, 90.0, 1e-12);
  u.underlay_type = tarsk::UnderlayType::Dgn;
  UnderlayEntity dgn(EntityId{2}, u);
  EXPECT_EQ(dgn.type_name(), "DGN Underlay");
  RecordingPainter p;
  dgn.draw(p, ScreenMap{}, Rgba8{1, 1, 1, 255}, false);
  EXPECT_EQ(std::get<op::Text>(p.ops().at(1)).text, "DGN Underlay");
  dgn.mirror({0, 0}, {0, 1});
  EXPECT_EQ(dgn.underlay.scale.x, -2);
  EXPECT_EQ(dgn.bounds().min, (Point2{-1, 1}));
}

}  // namespace
}  // namespace orvo::cad::entities
