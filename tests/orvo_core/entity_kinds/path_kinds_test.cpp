// Leader, multiline and MPolygon: the kinds drawn as vertex paths.
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;

constexpr double kEps = 1e-9;

TEST(LeaderEntity, ArrowheadGeometryAndHits) {
  Leader l(EntityId{1}, {{0, 0}, {10, 0}, {10, 5}});
  const auto head = l.arrowhead();
  ASSERT_TRUE(head);
  EXPECT_EQ((*head)[0], (Point2{0, 0}));
  EXPECT_NEAR((*head)[1].x, 2.5, kEps);
  EXPECT_NEAR(std::abs((*head)[1].y), 2.5 / 6, kEps);
  EXPECT_TRUE(l.hit_test({1.5, 0.2}, 0.01));   // inside the arrowhead, away from the segment
  EXPECT_FALSE(l.hit_test({5, 1}, 0.01));
  EXPECT_TRUE(l.hit_test({10.05, 3}, 0.1));
  l.has_arrowhead = false;
  EXPECT_FALSE(l.hit_test({1.5, 0.2}, 0.01));
  l.has_arrowhead = true;
  l.text_height = 0;
  ASSERT_TRUE(l.arrowhead());  // 1e-9 long: still painted, as a point
  Leader flat(EntityId{2}, {{0, 0}, {1e-11, 0}, {5, 5}});
  EXPECT_FALSE(flat.arrowhead());

  const Leader single(EntityId{3}, {{2, 2}});
  EXPECT_TRUE(single.hit_test({2.4, 1.6}, 0.5));
  RecordingPainter none;
  single.draw(none, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_TRUE(none.ops().empty());
  EXPECT_EQ(single.grip_points().size(), 1u);
}

TEST(LeaderEntity, DrawTransformsAndGrips) {
  Leader l(EntityId{1}, {{0, 0}, {10, 0}});
  RecordingPainter p;
  l.draw(p, ScreenMap(), {255, 0, 0, 255}, true);
  ASSERT_EQ(p.ops().size(), 2u);
  EXPECT_EQ(std::get<op::Line>(p.ops()[0]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
  EXPECT_EQ(std::get<op::FillPolygon>(p.ops()[1]).pts.size(), 3u);
  l.arrow_size = 1;
  l.scale({0, 0}, -2);
  EXPECT_EQ(l.vertices[1], (Point2{-20, 0}));
  EXPECT_EQ(l.text_height, 5);
  EXPECT_EQ(l.arrow_size, 1);
  EXPECT_TRUE(l.move_grip(1, {3, 3}));
  EXPECT_FALSE(l.move_grip(2, {3, 3}));
  l.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(l.vertices[1].x, -3, kEps);
  l.mirror({0, 0}, {0, 1});
  EXPECT_NEAR(l.vertices[1].x, 3, kEps);
  EXPECT_EQ(l.bounds(), (Bounds2D{{0, 0}, {3, 3}}));
  EXPECT_EQ(Leader(EntityId{2}, {}).bounds(), (Bounds2D{{0, 0}, {0, 0}}));
}

TEST(MLineEntity, ElementsGapsAndSnaps) {
  MLine m(EntityId{1}, {{0, 0}, {10, 0}}, {{0, 1}, {0, 1}}, {0.5});
  m.scale_factor = 2;
  EXPECT_EQ(m.element_points(0), (std::vector<Point2>{{0, 1}, {10, 1}}));
  EXPECT_EQ(m.bounds(), (Bounds2D{{0, 0}, {10, 1}}));
  struct Case { std::vector<double> params; std::vector<std::pair<double, double>> pieces; };
  const Case cases[] = {
      {{0, 0, 0.25, 0.5}, {{0, 0.25}, {0.5, 1}}},
      {{0, 0, 0.5, 0.25}, {{0, 0.25}, {0.5, 1}}},
      {{0, 0, 0, 1}, {}},
      {{0, 0, -1, 0.2}, {{0.2, 1}}},
      {{0, 0, 0.2, 0.6, 0.4, 0.8}, {{0, 0.2}, {0.8, 1}}},
      {{0, 0, 0.5, 0.9999999995}, {{0, 0.5}}},
      {{0, 0, 0.3}, {{0, 1}}},  // an odd trailing value is ignored
  };
  for (const Case& c : cases) {
    m.element_params = {{c.params}, {c.params}};
    EXPECT_EQ(m.visible_pieces(0, 0), c.pieces);
  }
  m.element_params = {{{0, 0, 0, 1}}};
  RecordingPainter hidden;
  m.draw(hidden, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_TRUE(hidden.ops().empty());
  EXPECT_TRUE(m.hit_test({5, 1}, 0.01));  // gaps are still picked

  const auto snaps = m.snap_points();
  const std::vector<SnapPoint> want{{SnapPointKind::Endpoint, 0, 1}, {SnapPointKind::Endpoint, 10, 1},
                                    {SnapPointKind::Midpoint, 5, 1}, {SnapPointKind::Endpoint, 0, 0},
                                    {SnapPointKind::Endpoint, 10, 0}};
  EXPECT_EQ(snaps, want);
  EXPECT_EQ(m.grip_points().size(), 2u);  // the vertices
  EXPECT_TRUE(m.move_grip(1, {10, 5}));

  MLine plain(EntityId{2}, {{0, 0}, {1, 0}}, {{0, 1}, {0, 1}}, {});
  plain.closed = true;
  RecordingPainter two;
  plain.draw(two, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_EQ(two.ops().size(), 2u);
  EXPECT_EQ(plain.snap_points().size(), 2u);
}

TEST(MLineEntity, TransformsTurnMiters) {
  MLine m(EntityId{1}, {{0, 0}, {10, 0}}, {{0, 1}, {0, 1}}, {1});
  MLine r = m;
  r.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(r.miter_directions[0].x, -1, kEps);
  MLine s = m;
  s.scale({0, 0}, -1);
  EXPECT_EQ(s.scale_factor, 1);
  EXPECT_EQ(s.miter_directions[0], (Point2{0, 1}));
  MLine f = m;
  f.mirror({0, 0}, {1, 0});
  EXPECT_EQ(f.miter_directions[0], (Point2{0, -1}));
  EXPECT_EQ(f.element_points(0)[1], (Point2{10, -1}));
  f.translate(1, 1);
  EXPECT_EQ(f.vertices[0], (Point2{1, 1}));
}

TEST(MPolygonEntity, OutlinesTintAndCaption) {
  MPolygonRecord rec;
  rec.boundaries = {{{{0, 0, 5}, {4, 0, 5}, {4, 4, 5}}, {}, true, true}, {{{10, 10, 0}, {11, 10, 0}}, {}, true, false}};
  rec.fill_type = false;
  MPolygonEntity m(EntityId{1}, rec);
  EXPECT_EQ(m.bounds(), (Bounds2D{{0, 0}, {11, 10}}));
  EXPECT_TRUE(m.hit_test({7, 5}, 0));  // far from any boundary, inside the box
  EXPECT_TRUE(m.hit_test({11.4, 5}, 0.5));
  EXPECT_EQ(m.snap_points().size(), 5u);
  EXPECT_FALSE(m.move_grip(0, {1, 1}));
  RecordingPainter p;
  m.draw(p, ScreenMap(), {255, 0, 0, 255}, false);
  ASSERT_EQ(p.ops().size(), 4u);  // outline and tint, two-point outline, caption
  EXPECT_EQ(std::get<op::FillPolygon>(p.ops()[1]).fill.a, 40);
  EXPECT_EQ(std::get<op::Text>(p.ops()[3]).text, "MPolygon");
  m.record.fill_type = true;
  RecordingPainter outlines;
  m.draw(outlines, ScreenMap(), {255, 0, 0, 255}, false);
  EXPECT_EQ(outlines.ops().size(), 3u);
  m.record.boundaries[0].vertices.clear();
  RecordingPainter no_caption;
  m.draw(no_caption, ScreenMap(), {255, 0, 0, 255}, false);
  EXPECT_EQ(no_caption.ops().size(), 1u);

  MPolygonEntity t(EntityId{2}, rec);
  t.translate(1, 1);
  EXPECT_EQ(t.record.boundaries[0].vertices[1], (kit::Vec3{5, 1, 5}));  // z stays
  t.mirror({0, 0}, {1e-7, 0});
  EXPECT_EQ(t.record.boundaries[0].vertices[1], (kit::Vec3{5, 1, 5}));
  t.rotate({0, 0}, std::numbers::pi);
  EXPECT_NEAR(t.record.boundaries[0].vertices[1].x, -5, kEps);
  t.scale({0, 0}, 2);
  EXPECT_NEAR(t.record.boundaries[0].vertices[1].x, -10, kEps);
}

}  // namespace
}  // namespace orvo::cad::entities
