#include <orvo/cad/entities/ellipse.hpp>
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
constexpr double pi = std::numbers::pi;

void expect_point(Point2 got, Point2 want, double eps = 1e-9) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
}

Ellipse rotated(double angle, double a, double ratio, double s = 0.0, double e = 2 * pi) {
  return Ellipse(EntityId{1}, {3, -2}, {a * std::cos(angle), a * std::sin(angle)}, ratio, s, e);
}

// Every point of the drawn curve (1000 samples along the drawn sweep) lies in the box, and the
// box is no larger than the curve needs.
void expect_box_holds_curve(const Ellipse& e) {
  const Bounds2D box = e.bounds();
  double sweep = e.end_param - e.start_param, start = e.start_param;
  if (e.is_full()) {
    start = 0.0;
    sweep = 2 * pi;
  } else if (sweep <= 0.0) {
    sweep += 2 * pi;
  }
  Bounds2D seen = Bounds2D::empty();
  for (int k = 0; k < 1000; ++k) {
    const Point2 q = e.point_at(start + sweep * k / 999.0);
    seen.add(q);
    EXPECT_GE(q.x, box.min.x - 1e-9);
    EXPECT_LE(q.x, box.max.x + 1e-9);
    EXPECT_GE(q.y, box.min.y - 1e-9);
    EXPECT_LE(q.y, box.max.y + 1e-9);
  }
  EXPECT_NEAR(seen.min.x, box.min.x, 1e-3);
  EXPECT_NEAR(seen.max.x, box.max.x, 1e-3);
  EXPECT_NEAR(seen.min.y, box.min.y, 1e-3);
  EXPECT_NEAR(seen.max.y, box.max.y, 1e-3);
}

TEST(EllipseBounds, RotatedEllipsesAndArcsHoldEveryPoint) {
  for (const double angle : {0.0, 0.3, pi / 4, 1.2, 2.5, -0.7}) {
    for (const double ratio : {1.0, 0.4, 0.05}) {
      expect_box_holds_curve(rotated(angle, 10, ratio));
      expect_box_holds_curve(rotated(angle, 10, ratio, 0.4, 2.0));
      expect_box_holds_curve(rotated(angle, 10, ratio, 5.0, 1.0));      // start above end
      expect_box_holds_curve(rotated(angle, 10, ratio, -2.0, 3.5));
    }
  }
}

TEST(EllipseBounds, CircleAtFortyFiveDegreesIsNotShrunk) {
  const Bounds2D b = rotated(pi / 4, 10, 1.0).bounds();
  EXPECT_NEAR(b.max.x - 3, 10.0, 1e-9);
  EXPECT_NEAR(b.max.y + 2, 10.0, 1e-9);
}

TEST(EllipseBounds, QuarterArcHoldsTopAndEndsOnly) {
  const Ellipse e(EntityId{1}, {0, 0}, {4, 0}, 0.5, pi / 4, 3 * pi / 4);
  const Bounds2D b = e.bounds();
  expect_point(b.max, {4 * std::cos(pi / 4), 2});
  expect_point(b.min, {-4 * std::cos(pi / 4), 2 * std::sin(pi / 4)});
}

TEST(EllipseBounds, RangeWiderThanATurnCoversTheWholeCurve) {
  // Drawn over 7 radians, so the whole ellipse shows; the box must hold all of it.
  const Ellipse e(EntityId{1}, {0, 0}, {4, 0}, 0.5, 0.0, 7.0);
  expect_point(e.bounds().min, {-4, -2});
  expect_point(e.bounds().max, {4, 2});
}

TEST(EllipseEntity, DrawsSixtyFiveSamples) {
  const ScreenMap map = ScreenMap::plan({0, 0}, 1.0, 200, 200);
  const Rgba8 green{0, 255, 0, 255};
  struct Case { double s, e; bool closed; };
  const Case cases[] = {{0, 2 * pi, true}, {0.3, 0.3 + 2 * pi - 0.0005, true}, {0, pi / 2, false}, {pi, pi / 2, false}};
  for (const Case& c : cases) {
    const Ellipse e(EntityId{1}, {0, 0}, {10, 0}, 0.5, c.s, c.e);
    RecordingPainter rec;
    e.draw(rec, map, green, false);
    ASSERT_EQ(rec.ops().size(), 1u);
    const auto& line = std::get<op::Polyline>(rec.ops()[0]);
    ASSERT_EQ(line.pts.size(), 65u);
    EXPECT_EQ(line.closed, c.closed);
    EXPECT_EQ(line.stroke, (core::paint::Stroke{1.0f, green}));
    const Point2 first = c.closed ? e.point_at(0) : e.point_at(c.s);
    EXPECT_EQ(line.pts.front(), map(first));
    if (!c.closed) {
      // Start above end sweeps forward across zero: end - start + 2 pi.
      EXPECT_NEAR(line.pts.back().x, map(e.point_at(c.e)).x, 1e-3);
      EXPECT_NEAR(line.pts.back().y, map(e.point_at(c.e)).y, 1e-3);
      const double mid_t = c.s + 0.5 * (c.e - c.s + (c.e > c.s ? 0 : 2 * pi));
      EXPECT_NEAR(line.pts[32].x, map(e.point_at(mid_t)).x, 1e-3);
    }
  }
  const Ellipse e(EntityId{1}, {0, 0}, {10, 0}, 0.5, 0, 2 * pi);
  RecordingPainter lit;
  e.draw(lit, map, green, true);
  ASSERT_EQ(lit.ops().size(), 4u);
  EXPECT_EQ(std::get<op::Polyline>(lit.ops()[0]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
  const kit::Vec2f tip = map(Point2{10, 0});
  const auto& square = std::get<op::Rect>(lit.ops()[2]);
  EXPECT_EQ(square.r.min, (kit::Vec2f{tip.x - 2, tip.y - 2}));
  EXPECT_EQ(square.r.max, (kit::Vec2f{tip.x + 2, tip.y + 2}));
  EXPECT_EQ(square.fill, (Rgba8{0, 100, 200, 255}));
}

TEST(EllipseEntity, HitTestUsesNormalisedRadialDistance) {
  const Ellipse arc(EntityId{1}, {0, 0}, {10, 0}, 0.5, 0, pi / 2);  // first quadrant only
  struct Case { Point2 p; double tol; bool hit; };
  const Case cases[] = {
      {{10, 0}, 0.0, true},
      {{10.4, 0}, 0.5, true},     // 0.04 normalised x 10
      {{10.6, 0}, 0.5, false},
      {{-10, 0}, 0.01, true},     // on the missing part of the arc
      {{0, -5}, 0.01, true},
      {{0, 5.1}, 0.3, true},      // r = 1.02 asks for 0.2 (the flat side is stricter)
      {{0, 5.1}, 0.1, false},
      {{0, 0}, 5.0, false},       // centre: |r - 1| = 1, needs tolerance 10
      {{0, 0}, 10.0, true},
  };
  for (const Case& c : cases) EXPECT_EQ(arc.hit_test(c.p, c.tol), c.hit) << c.p.x << "," << c.p.y;
  // Collapsed ellipses are picked as what they draw.
  const Ellipse flat(EntityId{1}, {0, 0}, {10, 0}, 0.0, 0, 2 * pi);
  EXPECT_TRUE(flat.hit_test({5, 0.1}, 0.2));
  EXPECT_FALSE(flat.hit_test({11, 0}, 0.2));
  const Ellipse dot(EntityId{1}, {1, 1}, {0, 0}, 0.5, 0, 2 * pi);
  EXPECT_TRUE(dot.hit_test({1.1, 0.9}, 0.11));
  EXPECT_FALSE(dot.hit_test({1.2, 1.0}, 0.11));
}

TEST(EllipseEntity, SnapAndGripOrder) {
  const Ellipse e(EntityId{1}, {1, 2}, {0, 4}, 0.5, 0.1, 0.2);  // major axis straight up, quarter arc
  const auto snaps = e.snap_points();
  ASSERT_EQ(snaps.size(), 5u);
  EXPECT_EQ(snaps[0], (SnapPoint{SnapPointKind::Center, 1, 2}));
  const Point2 want[] = {{1, 6}, {-1, 2}, {1, -2}, {3, 2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(snaps[i + 1].kind, SnapPointKind::Quadrant);
    expect_point({snaps[i + 1].x, snaps[i + 1].y}, want[i], 1e-12);
  }
  EXPECT_EQ(e.grip_points(), snaps);
  const Ellipse zero(EntityId{1}, {1, 2}, {0, 0}, 0.5, 0, 2 * pi);
  for (const SnapPoint& s : zero.snap_points()) expect_point({s.x, s.y}, {1, 2}, 0.0);
}

TEST(EllipseEntity, GripMoves) {
  Ellipse e(EntityId{1}, {0, 0}, {10, 0}, 0.5, 0.2, 1.0);
  EXPECT_FALSE(e.move_grip(5, {1, 1}));
  EXPECT_TRUE(e.move_grip(0, {1, 1}));
  EXPECT_EQ(e.center, (Point2{1, 1}));
  e.center = {0, 0};

  EXPECT_TRUE(e.move_grip(1, {0, 20}));  // major axis turns and doubles; minor length (5) kept
  EXPECT_EQ(e.major_axis, (Point2{0, 20}));
  EXPECT_DOUBLE_EQ(e.ratio, 0.25);
  EXPECT_TRUE(e.move_grip(3, {-10, 0}));  // the opposite end: axis = centre - p
  EXPECT_EQ(e.major_axis, (Point2{10, 0}));
  EXPECT_DOUBLE_EQ(e.ratio, 0.5);
  EXPECT_TRUE(e.move_grip(1, {0, 0}));    // onto the centre: zero axis, ratio kept
  EXPECT_EQ(e.major_axis, (Point2{0, 0}));
  EXPECT_DOUBLE_EQ(e.ratio, 0.5);
  EXPECT_TRUE(e.move_grip(2, {0, 3}));    // too short an axis: nothing changes, still true
  EXPECT_DOUBLE_EQ(e.ratio, 0.5);

  e.major_axis = {10, 0};
  EXPECT_TRUE(e.move_grip(4, {0, -3}));
  EXPECT_DOUBLE_EQ(e.ratio, 0.3);
  EXPECT_TRUE(e.move_grip(2, {0, 0}));
  EXPECT_DOUBLE_EQ(e.ratio, 0.001);
  // Beyond the major length the axes swap and the arc keeps its place.
  e.ratio = 0.5;
  e.start_param = 0.0;
  const Point2 start_before = e.point_at(e.start_param);
  EXPECT_TRUE(e.move_grip(2, {0, 20}));
  expect_point(e.major_axis, {0, 20});
  EXPECT_DOUBLE_EQ(e.ratio, 0.5);
  EXPECT_DOUBLE_EQ(e.start_param, -pi / 2);
  EXPECT_DOUBLE_EQ(e.end_param, 1.0 - pi / 2);
  expect_point(e.point_at(e.start_param), start_before);
}

TEST(EllipseEntity, Transforms) {
  Ellipse e(EntityId{1}, {2, 0}, {3, 0}, 0.5, 0, pi / 2);
  e.translate(1, 1);
  EXPECT_EQ(e.center, (Point2{3, 1}));
  e.rotate({0, 1}, pi / 2);
  expect_point(e.center, {0, 4});
  expect_point(e.major_axis, {0, 3});
  e.scale({0, 0}, 2);
  expect_point(e.center, {0, 8});
  expect_point(e.major_axis, {0, 6});
  EXPECT_EQ(e.ratio, 0.5);
  EXPECT_EQ(e.start_param, 0.0);

  // A quarter arc mirrored in the x axis runs from -pi/2 to 0 and covers the mirrored points.
  Ellipse q(EntityId{1}, {1, 1}, {2, 0}, 0.5, 0, pi / 2);
  const Point2 top = q.point_at(pi / 2);
  q.mirror({0, 0}, {1, 0});
  expect_point(q.center, {1, -1});
  expect_point(q.major_axis, {2, 0});
  EXPECT_DOUBLE_EQ(q.start_param, -pi / 2);
  EXPECT_DOUBLE_EQ(q.end_param, 0.0);
  expect_point(q.point_at(q.start_param), {top.x, -top.y});

  Ellipse full(EntityId{1}, {1, 1}, {2, 1}, 0.5, 0, 2 * pi);
  full.mirror({0, 0}, {0, 1});
  expect_point(full.major_axis, {-2, 1});
  expect_point(full.center, {-1, 1});
  EXPECT_EQ(full.start_param, 0.0);
  EXPECT_EQ(full.end_param, 2 * pi);
  // A line too short keeps the geometry but still flips an arc's range.
  Ellipse arc(EntityId{1}, {1, 1}, {2, 1}, 0.5, 0.5, 1.0);
  arc.mirror({0, 0}, {1e-6, 0});
  EXPECT_EQ(arc.center, (Point2{1, 1}));
  EXPECT_EQ(arc.start_param, -1.0);
  EXPECT_EQ(arc.end_param, -0.5);
}

TEST(EllipseEntity, WindowTests) {
  const Ellipse e(EntityId{1}, {0, 0}, {10, 0}, 0.5, 0, 2 * pi);
  struct Case { Point2 min, max; bool crosses, inside; };
  const Case cases[] = {
      {{-11, -6}, {11, 6}, true, true},
      {{-10, -5}, {10, 5}, true, true},      // borders count
      {{-1, -1}, {1, 1}, false, false},      // inside the ellipse, untouched
      {{9, -1}, {12, 1}, true, false},       // over the right end
      {{11, 0}, {12, 1}, false, false},
      {{8, 4}, {9, 5}, false, false},        // box overlaps, curve misses
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.crosses_window(c.min, c.max), c.crosses) << c.min.x << "," << c.min.y;
    EXPECT_EQ(e.inside_window(c.min, c.max), c.inside) << c.min.x << "," << c.min.y;
  }
  // Only the drawn part of an arc crosses.
  const Ellipse arc(EntityId{1}, {0, 0}, {10, 0}, 0.5, 0, pi / 2);
  EXPECT_FALSE(arc.crosses_window({-11, -1}, {-9, 1}));
  EXPECT_TRUE(arc.crosses_window({9, -1}, {11, 1}));
}

TEST(EllipseEntity, CloneAndNoDigest) {
  Ellipse e(EntityId{9}, {1, 2}, {3, 4}, 0.5, 0.1, 0.2);
  const std::unique_ptr<Entity> copy = e.clone_box();
  const Ellipse* typed = entity_cast<Ellipse>(*copy);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->id(), EntityId{9});
  EXPECT_EQ(typed->major_axis, (Point2{3, 4}));
  EXPECT_EQ(typed->type_name(), "Ellipse");
  EXPECT_EQ(e.cache_key(), 0u);
  e.ratio = 0.9;
  EXPECT_EQ(e.cache_key(), 0u);
}

}  // namespace
}  // namespace orvo::cad::entities
