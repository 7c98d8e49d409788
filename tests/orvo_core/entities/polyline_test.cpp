#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;

Polyline make(std::vector<PolylineVertex> v, bool closed = false) { return Polyline(EntityId{3}, std::move(v), closed); }

TEST(PolylineEntity, EmptyAndSingleVertex) {
  for (bool closed : {false, true}) {
    const Polyline empty = make({}, closed);
    EXPECT_TRUE(empty.snap_points().empty());
    EXPECT_EQ(empty.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
    EXPECT_FALSE(empty.hit_test({0, 0}, 1.0));
  }
  const Polyline one = make({{1, 2}}, true);
  RecordingPainter p;
  one.draw(p, ScreenMap(), Rgba8{}, false);
  EXPECT_TRUE(p.ops().empty());
  EXPECT_FALSE(one.hit_test({1, 2}, 1.0));
  const auto snaps = one.snap_points();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[1], (SnapPoint{SnapPointKind::Midpoint, 1, 2}));
}

TEST(PolylineEntity, ClosedTriangleGrips) {
  Polyline tri = make({{0, 0}, {6, 0}, {0, 6}}, true);
  const auto snaps = tri.snap_points();
  ASSERT_EQ(snaps.size(), 7u);
  EXPECT_EQ(snaps[3], (SnapPoint{SnapPointKind::Midpoint, 3, 0}));
  EXPECT_EQ(snaps[5], (SnapPoint{SnapPointKind::Midpoint, 0, 3}));  // the closing segment
  EXPECT_EQ(snaps[6].kind, SnapPointKind::GeometricCenter);
  EXPECT_DOUBLE_EQ(snaps[6].x, 2.0);
  EXPECT_DOUBLE_EQ(snaps[6].y, 2.0);
  EXPECT_FALSE(tri.move_grip(6, {9, 9}));
  EXPECT_TRUE(tri.move_grip(3, {3, 1}));  // segment 0 moves by (0, 1)
  EXPECT_EQ(tri.vertices[0].y, 1.0);
  EXPECT_EQ(tri.vertices[1].y, 1.0);
  EXPECT_EQ(tri.vertices[2].y, 6.0);
}

TEST(PolylineEntity, BulgedSegmentBoundsDrawAndHit) {
  // A half circle from (0,0) to (2,0) bulging below (counter-clockwise about (1,0)).
  Polyline arc = make({{0, 0, 1.0}, {2, 0}});
  const Bounds2D b = arc.bounds();
  EXPECT_NEAR(b.min.y, -1.0, 1e-12);
  EXPECT_NEAR(b.max.y, 0.0, 1e-12);
  RecordingPainter p;
  arc.draw(p, ScreenMap(), Rgba8{}, false);
  EXPECT_EQ(p.ops().size(), 32u);
  EXPECT_TRUE(arc.hit_test({1.0, -1.02}, 0.05));
  EXPECT_FALSE(arc.hit_test({1.0, 0.0}, 0.05));  // the chord is not the curve
  EXPECT_TRUE(arc.crosses_window({0.9, -1.1}, {1.1, -0.9}));
  EXPECT_FALSE(arc.crosses_window({0.9, -0.1}, {1.1, 0.1}));
  // The midpoint grip of a bulged segment moves both ends and keeps the bulge.
  EXPECT_TRUE(arc.move_grip(2, {1, 1}));
  EXPECT_EQ(arc.vertices[0].x, 0.0);
  EXPECT_EQ(arc.vertices[0].y, 1.0);
  EXPECT_EQ(arc.vertices[0].bulge, 1.0);
}

TEST(PolylineEntity, WidthsInBoundsAndHits) {
  Polyline wide = make({{0, 0, 0, 2, 2}, {10, 0, 0, 0, 0}, {10, 10}});
  // Half-width 1 grows the box on every side, also where no wide segment lies.
  EXPECT_EQ(wide.bounds(), (Bounds2D{{-1, -1}, {11, 11}}));
  EXPECT_TRUE(wide.hit_test({5, 0.9}, 0.01));   // inside the band, centreline farther than t
  EXPECT_FALSE(wide.hit_test({5, 1.2}, 0.01));
  EXPECT_FALSE(wide.hit_test({10.5, 5}, 0.01));  // thin second segment
  EXPECT_TRUE(wide.hit_test({10.005, 5}, 0.01));

  Polyline wide_arc = make({{0, 0, 1.0, 0.4, 0.4}, {2, 0}});
  EXPECT_TRUE(wide_arc.hit_test({1.0, -1.15}, 0.01));
  EXPECT_FALSE(wide_arc.hit_test({1.0, -2.0}, 0.01));
}

TEST(PolylineEntity, TransformsAndKey) {
  Polyline pl = make({{1, 0, 0.5, 1, 2}, {2, 0}});
  const std::uint64_t key = pl.cache_key();
  EXPECT_NE(key, 0u);
  EXPECT_EQ(make({{1, 0, 0.5, 1, 2}, {2, 0}}).cache_key(), key);
  pl.scale({0, 0}, -2);
  EXPECT_EQ(pl.vertices[0].x, -2.0);
  EXPECT_EQ(pl.vertices[0].start_width, 2.0);
  EXPECT_EQ(pl.vertices[0].end_width, 4.0);
  EXPECT_EQ(pl.vertices[0].bulge, 0.5);
  pl.mirror({5, 5}, {5, 5});  // no line: points stay, bulges still flip
  EXPECT_EQ(pl.vertices[0].x, -2.0);
  EXPECT_EQ(pl.vertices[0].bulge, -0.5);
  EXPECT_NE(pl.cache_key(), key);
  // Each fed field changes the key.
  Polyline base = make({{0, 0}, {1, 1}});
  const auto k0 = base.cache_key();
  for (int field = 0; field < 8; ++field) {
    Polyline c = base;
    switch (field) {
      case 0: c.closed = true; break;
      case 1: c.is_3d = true; break;
      case 2: c.linetype_generation = true; break;
      case 3: c.vertices[1].x = 2; break;
      case 4: c.vertices[1].y = 2; break;
      case 5: c.vertices[1].bulge = 0.1; break;
      case 6: c.vertices[1].start_width = 1; break;
      default: c.vertices[1].end_width = 1; break;
    }
    EXPECT_NE(c.cache_key(), k0) << field;
  }
  base.display_name = "Custom";
  EXPECT_EQ(base.cache_key(), k0);
  EXPECT_EQ(base.type_name(), "Custom");
  EXPECT_EQ(make({}).type_name(), "Polyline");
}

TEST(PolylineEntity, JointWedgeOfWideCorner) {
  // A wide L: the outer corner square beyond both bands is covered by the joint.
  const Polyline l = make({{0, 0, 0, 2, 2}, {10, 0, 0, 2, 2}, {10, 10}});
  EXPECT_TRUE(l.hit_test({10.9, -0.9}, 0.01));
  EXPECT_FALSE(l.hit_test({11.5, -1.5}, 0.01));
}

}  // namespace
}  // namespace orvo::cad::entities
