// Kinds that keep a file record whole and show a placeholder or a decoded wireframe: arc-aligned
// text, RText, surfaces and ACIS bodies.
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::ScreenMap;

TEST(ArcAlignedTextEntity, ExtentTransformsAndPlaceholder) {
  ArcAlignedTextRecord r;
  r.offset = -1;
  ArcAlignedTextEntity a(EntityId{1}, r);
  EXPECT_EQ(a.bounds(), (Bounds2D{{-13.5, -13.5}, {13.5, 13.5}}));
  EXPECT_EQ(a.snap_points(), (std::vector<SnapPoint>{{SnapPointKind::Center, 0, 0}}));
  EXPECT_FALSE(a.move_grip(0, {1, 1}));
  RecordingPainter p;
  a.draw(p, ScreenMap(), {255, 255, 255, 255}, false);
  ASSERT_EQ(p.ops().size(), 2u);
  const auto& box = std::get<op::Rect>(p.ops()[0]);
  EXPECT_NEAR(box.r.max.x - box.r.min.x, 25.0f - 1.0f, 1e-4);  // 25 units wide, the stroke inside
  EXPECT_EQ(std::get<op::Text>(p.ops()[1]).text, "ArcText");

  ArcAlignedTextEntity t = a;
  t.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(t.record.start_angle, std::numbers::pi / 2, 1e-12);
  EXPECT_NEAR(t.record.end_angle, 1.5 * std::numbers::pi, 1e-12);
  t.scale({0, 0}, -1);
  EXPECT_EQ(t.record.radius, -10);
  EXPECT_EQ(t.bounds().max.x, 1 - 10 - 2.5);  // the extent shrinks
  t.translate(2, 3);
  EXPECT_EQ(t.record.center, (kit::Vec3{2, 3, 0}));
}

TEST(RTextEntity, ExtentIgnoresRotation) {
  RTextRecord r;
  r.insertion_point = {5, 5, 0};
  r.height = 2;
  r.rotation = 1;
  RTextEntity t(EntityId{1}, r);
  EXPECT_EQ(t.bounds(), (Bounds2D{{5, 5}, {25, 7}}));
  EXPECT_TRUE(t.hit_test({4.9, 4.9}, 0.1));
  EXPECT_FALSE(t.hit_test({4.8, 5}, 0.1));
  EXPECT_EQ(t.grip_points()[0].kind, SnapPointKind::Endpoint);
  t.rotate({5, 5}, 0.5);
  EXPECT_EQ(t.record.rotation, 1.5);
  EXPECT_EQ(t.bounds(), (Bounds2D{{5, 5}, {25, 7}}));
  RecordingPainter p;
  t.draw(p, ScreenMap(), {255, 255, 255, 255}, true);
  EXPECT_EQ(std::get<op::Text>(p.ops()[1]).color, (core::paint::Rgba8{0, 150, 255, 255}));
}

TEST(SurfaceEntity, WireframeOrOriginPlaceholder) {
  SurfaceKind kind;
  kind.tag = SurfaceTag::Lofted;
  kind.acis_data = {"400 0 1 0"};
  SurfaceEntity s(EntityId{1}, kind);
  EXPECT_EQ(s.type_name(), "LoftedSurface");
  EXPECT_EQ(s.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  EXPECT_TRUE(s.hit_test({0.1, -0.1}, 0.1));
  EXPECT_FALSE(s.hit_test({1, 0}, 0.1));
  RecordingPainter empty;
  s.draw(empty, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_EQ(std::get<op::Text>(empty.ops()[1]).text, "LoftedSurface");

  s.segments = {{{0, 0, 1}, {10, 0, 1}}, {{3, 3, 0}, {3, 3, 0}}};
  EXPECT_TRUE(s.hit_test({5, 0.05}, 0.1));
  EXPECT_TRUE(s.hit_test({3.05, 3.05}, 0.1));  // a zero-length segment is its start point
  EXPECT_TRUE(s.snap_points().empty());
  s.untrimmed = kit::Box<UntrimmedSurface>(UntrimmedSurface{kind, s.segments});
  const auto copy = s.clone_box();
  s.translate(1, 1);
  EXPECT_EQ(s.surface, kind);
  EXPECT_EQ(s.segments[0].start, (kit::Vec3{1, 1, 1}));  // z stays
  EXPECT_EQ(s.bounds(), (Bounds2D{{1, 1}, {11, 4}}));
  ASSERT_TRUE(entity_cast<SurfaceEntity>(*copy)->untrimmed);
  EXPECT_EQ((*entity_cast<SurfaceEntity>(*copy)->untrimmed)->segments[0].start, (kit::Vec3{0, 0, 1}));
  EXPECT_EQ(surface_type_name(SurfaceTag::Nurbs), "NurbSurface");
}

TEST(AcisEntity, DecodedCellSharedByCopies) {
  AcisRecord rec;
  rec.kind = AcisRecordKind::Region;
  AcisEntity a(EntityId{1}, rec);
  EXPECT_EQ(a.type_name(), "Region");
  EXPECT_EQ(a.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  const auto copy = a.clone_box();
  RecordingPainter before;
  a.draw(before, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_EQ(std::get<op::Text>(before.ops()[1]).text, "Region");

  DecodedAcisBody body;
  body.wireframe = {{{0, 0, 0}, {4, 0, 0}}};
  body.bounds = {{0, 0}, {4, 2}};
  ASSERT_TRUE(a.decoded->set(body));
  EXPECT_FALSE(a.decoded->set(DecodedAcisBody{}));  // a later value is dropped
  const auto* c = entity_cast<AcisEntity>(*copy);
  EXPECT_EQ(c->bounds(), (Bounds2D{{0, 0}, {4, 2}}));  // the copy sees the filling
  RecordingPainter after;
  c->draw(after, ScreenMap(), {255, 255, 255, 255}, true);
  ASSERT_EQ(after.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Line>(after.ops()[0]).stroke.width, 1.0f);
  EXPECT_TRUE(c->hit_test({3, 1}, 0));

  AcisEntity moved = a;
  moved.translate(5, 5);
  moved.rotate({0, 0}, 1);
  EXPECT_EQ(moved.bounds(), (Bounds2D{{0, 0}, {4, 2}}));
  EXPECT_TRUE(moved.grip_points().empty());

  AcisEntity failed(EntityId{2}, AcisRecord{});
  std::optional<DecodedAcisBody> nothing;
  nothing.reset();
  ASSERT_TRUE(failed.decoded->set(std::move(nothing)));  // did not decode
  EXPECT_EQ(failed.type_name(), "3DSolid");
  EXPECT_TRUE(failed.hit_test({0.1, 0}, 0.1));
  EXPECT_FALSE(failed.hit_test({1, 0}, 0.1));
}

}  // namespace
}  // namespace orvo::cad::entities
