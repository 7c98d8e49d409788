#include <orvo/cad/entities/solid.hpp>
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

// A square stored in file order: c3 and c4 crossed over, so the outline c1 c2 c4 c3 goes round.
Solid square_solid() { return Solid(EntityId{1}, {0, 0}, {10, 0}, {0, 10}, {10, 10}); }
Solid triangle_solid() { return Solid(EntityId{2}, {0, 0}, {10, 0}, {0, 10}, {0, 10}); }
Trace triangle_trace() { return Trace(EntityId{3}, {0, 0}, {10, 0}, {0, 10}, {0, 10}); }

std::vector<kit::Vec2f> filled(const Entity& e, bool highlighted = false, Rgba8* fill = nullptr) {
  RecordingPainter rec;
  e.draw(rec, ScreenMap{}, Rgba8{5, 6, 7, 255}, highlighted);
  EXPECT_EQ(rec.ops().size(), 1u);
  const auto& f = std::get<op::FillPolygon>(rec.ops()[0]);
  if (fill) *fill = f.fill;
  return f.pts;
}

TEST(SolidTrace, DrawOrderAndTriangles) {
  using V = kit::Vec2f;
  EXPECT_EQ(filled(square_solid()), (std::vector<V>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_EQ(filled(triangle_solid()), (std::vector<V>{{0, 0}, {10, 0}, {0, 10}}));
  EXPECT_EQ(filled(triangle_trace()), (std::vector<V>{{0, 0}, {10, 0}, {0, 10}, {0, 10}}));
  // Perimeter order makes a bow tie: the outline runs c1 c2 c4 c3.
  const Trace bow(EntityId{4}, {0, 0}, {10, 0}, {10, 10}, {0, 10});
  EXPECT_EQ(filled(bow), (std::vector<V>{{0, 0}, {10, 0}, {0, 10}, {10, 10}}));
  Rgba8 fill{};
  filled(square_solid(), true, &fill);
  EXPECT_EQ(fill, (Rgba8{0, 150, 255, 255}));
  filled(square_solid(), false, &fill);
  EXPECT_EQ(fill, (Rgba8{5, 6, 7, 255}));
  EXPECT_EQ(square_solid().type_name(), "Solid");
  EXPECT_EQ(triangle_trace().type_name(), "Trace");
  EXPECT_EQ(square_solid().cache_key(), 0u);
}

TEST(SolidTrace, HitTests) {
  struct Case { const char* name; const Entity& e; Point2 p; double tol; bool hit; };
  const Solid sq = square_solid(), tri = triangle_solid();
  const Trace tt = triangle_trace();
  const Trace bow(EntityId{4}, {0, 0}, {10, 0}, {10, 10}, {0, 10});
  const Case cases[] = {
      {"square inside", sq, {5, 5}, 0.0, true},
      {"square outside near edge", sq, {10.4, 5}, 0.5, true},
      {"square outside far", sq, {11, 5}, 0.5, false},
      {"square diagonal corner: Euclidean", sq, {10.4, 10.4}, 0.5, false},
      {"triangle inside", tri, {2, 2}, 0.0, true},
      {"triangle on the edge counts as inside", tri, {5, 5}, 0.0, true},
      {"triangle beyond the hypotenuse", tri, {6, 6}, 0.5, false},
      {"triangle near the hypotenuse", tri, {5.2, 5.2}, 0.5, true},
      {"trace triangle interior is a degenerate quad", tt, {2, 2}, 0.0, false},
      {"trace triangle near an edge", tt, {2, 0.1}, 0.2, true},
      {"bow tie centre crossing", bow, {5, 5}, 0.0, true},
      {"bow tie side lobe", bow, {9, 5}, 0.1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.e.hit_test(c.p, c.tol), c.hit) << c.name;
}

TEST(SolidTrace, SnapsAndGrips) {
  const auto tri = triangle_solid().snap_points();
  ASSERT_EQ(tri.size(), 6u);
  EXPECT_EQ(tri[3], (SnapPoint{SnapPointKind::Midpoint, 5, 0}));
  EXPECT_EQ(tri[4], (SnapPoint{SnapPointKind::Midpoint, 5, 5}));
  EXPECT_EQ(tri[5], (SnapPoint{SnapPointKind::Midpoint, 0, 5}));
  const auto sq = square_solid().grip_points();
  ASSERT_EQ(sq.size(), 8u);
  EXPECT_EQ(sq[3], (SnapPoint{SnapPointKind::Endpoint, 10, 10}));
  EXPECT_EQ(sq[5], (SnapPoint{SnapPointKind::Midpoint, 10, 5}));  // c2-c4
  EXPECT_EQ(sq[6], (SnapPoint{SnapPointKind::Midpoint, 5, 10}));  // c4-c3
  EXPECT_EQ(triangle_trace().snap_points().size(), 8u);

  // Grip 3 of a triangle is a midpoint but still moves the fourth corner: a quadrilateral follows.
  Solid t = triangle_solid();
  ASSERT_TRUE(t.move_grip(3, {10, 10}));
  EXPECT_FALSE(t.is_triangle());
  EXPECT_EQ(t.snap_points().size(), 8u);
  Solid s = square_solid();
  for (std::size_t i = 4; i < 9; ++i) EXPECT_FALSE(s.move_grip(i, {1, 1})) << i;
}

TEST(SolidTrace, TransformsAndWindows) {
  Solid s = square_solid();
  s.scale({0, 0}, -1.0);
  EXPECT_EQ(s.quad.corner4, (Point2{-10, -10}));
  s.translate(10, 10);
  EXPECT_EQ(s.quad.corner1, (Point2{10, 10}));
  s.rotate({10, 10}, std::numbers::pi);
  EXPECT_NEAR(s.quad.corner4.x, 20, 1e-12);
  Trace t = triangle_trace();
  t.mirror({0, 0}, {0, 1});
  EXPECT_EQ(t.quad.corner2, (Point2{-10, 0}));
  t.mirror({1, 1}, {1, 1});  // too short an axis
  EXPECT_EQ(t.quad.corner2, (Point2{-10, 0}));
  // A box test: a window in the empty corner of the triangle's box still crosses it.
  const Solid tri = triangle_solid();
  EXPECT_TRUE(tri.crosses_window({8, 8}, {12, 12}));
  EXPECT_FALSE(tri.crosses_window({10.5, 0}, {12, 12}));
  EXPECT_TRUE(tri.inside_window({0, 0}, {10, 10}));
  EXPECT_FALSE(tri.inside_window({0, 0}, {9, 10}));
  const auto copy = tri.clone_box();
  ASSERT_NE(entity_cast<Solid>(*copy), nullptr);
  EXPECT_EQ(entity_cast<Solid>(*copy)->quad.corner3, tri.quad.corner3);
  EXPECT_EQ(entity_cast<Trace>(*copy), nullptr);
}

}  // namespace
}  // namespace orvo::cad::entities
