#include <orvo/cad/editing/offset.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(OffsetLine, SideOfThePick) {
  struct Case {
    Point2 side;
    Point2 start, end;
  };
  for (const auto& c : {Case{{5, 3}, {0, 2}, {10, 2}}, Case{{5, -3}, {0, -2}, {10, -2}},
                        Case{{5, 0}, {0, 2}, {10, 2}}, Case{{20, 0}, {0, 2}, {10, 2}}}) {
    const auto got = offset_line({0, 0}, {10, 0}, 2.0, c.side);
    ASSERT_TRUE(got.has_value());
    expect_point(got->start, c.start);
    expect_point(got->end, c.end);
  }
  EXPECT_FALSE(offset_line({1, 1}, {1, 1}, 2.0, {0, 0}).has_value());
}

TEST(OffsetCircleAndArc, Radius) {
  EXPECT_NEAR(*offset_radius({0, 0}, 5, 2, {10, 0}), 7.0, kTol);
  EXPECT_NEAR(*offset_radius({0, 0}, 5, 2, {1, 0}), 3.0, kTol);
  EXPECT_NEAR(*offset_radius({0, 0}, 5, 2, {5, 0}), 3.0, kTol);  // on the circle: inwards
  EXPECT_FALSE(offset_radius({0, 0}, 5, 5, {1, 0}).has_value());
  EXPECT_FALSE(offset_radius({0, 0}, 5, 6, {1, 0}).has_value());
}

TEST(OffsetPolyline, CaseTable) {
  struct Case {
    const char* name;
    Verts vertices;
    bool closed;
    double distance;
    Point2 side;
    Verts want;
  };
  const Verts rect{{0, 0}, {10, 0}, {10, 6}, {0, 6}};
  const Verts rect_cw{{0, 6}, {10, 6}, {10, 0}, {0, 0}};
  const std::vector<Case> cases = {
      {"rectangle inwards", rect, true, 1, {5, 3}, {{1, 1}, {9, 1}, {9, 5}, {1, 5}}},
      {"rectangle outwards", rect, true, 1, {20, 3}, {{-1, -1}, {11, -1}, {11, 7}, {-1, 7}}},
      {"clockwise rectangle inwards", rect_cw, true, 1, {5, 3}, {{1, 5}, {9, 5}, {9, 1}, {1, 1}}},
      {"open corner, inner side", {{0, 0}, {10, 0}, {10, 10}}, false, 1, {5, 1}, {{0, 1}, {9, 1}, {9, 10}}},
      {"open corner, outer side", {{0, 0}, {10, 0}, {10, 10}}, false, 1, {5, -1}, {{0, -1}, {11, -1}, {11, 10}}},
      // Half circle below the chord (0,0)-(10,0): left of the chord shrinks it, right grows it.
      {"bulge, left of the first chord", {{0, 0, 1.0}, {10, 0}}, false, 1, {5, 3}, {{1, 0, 1.0}, {9, 0}}},
      {"bulge, right of the first chord", {{0, 0, 1.0}, {10, 0}}, false, 1, {5, -3}, {{-1, 0, 1.0}, {11, 0}}},
      // Straight then a quarter arc about (10,5): the arc's ends stay on its offset circle.
      {"line into a bulge", {{0, 0}, {10, 0, std::tan(kPi / 8)}, {15, 5}}, false, 1, {5, 1},
       {{0, 1}, {10, 1, std::tan(kPi / 8)}, {14, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = offset_polyline(c.vertices, c.closed, c.distance, c.side);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->closed, c.closed);
    expect_vertices(got->vertices, c.want);
  }
  EXPECT_FALSE(offset_polyline({{0, 0}}, false, 1, {1, 1}).has_value());
  // The only segment is an arc that vanishes.
  EXPECT_FALSE(offset_polyline({{0, 0, 1.0}, {10, 0}}, false, 5, {5, 3}).has_value());
}

TEST(OffsetPolyline, SelfCrossingLoopIsCut) {
  // The inner copy of the short middle segment turns back and the last piece crosses the first at
  // y = 3, x = 9 - 3 sqrt 2; the walk jumps from that crossing to the last vertex.
  const double r2 = std::sqrt(2.0);
  const auto got = offset_polyline({{0, 0}, {10, 0}, {10, 2}, {0, 12}}, false, 3, {5, 1});
  ASSERT_TRUE(got.has_value());
  expect_vertices(got->vertices, {{0, 3}, {9 - 3 * r2, 3}, {-3 / r2, 12 - 3 / r2}});
}

TEST(OffsetEllipse, PolylineThroughSamples) {
  const auto full = offset_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kTwoPi, 1, {20, 0});
  ASSERT_TRUE(full.has_value());
  EXPECT_TRUE(full->closed);
  ASSERT_EQ(full->vertices.size(), 64u);
  // The first vertex joins the chords on both sides of (10,0), so it lies on the x axis beyond 11.
  EXPECT_NEAR(full->vertices[0].y, 0.0, kTol);
  EXPECT_GT(full->vertices[0].x, 11.0);
  const auto arc = offset_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi, 1, {0, 0});
  ASSERT_TRUE(arc.has_value());
  EXPECT_FALSE(arc->closed);
  ASSERT_EQ(arc->vertices.size(), 65u);
  // The first chord runs from (10,0) upwards to the left; the copy starts 1 inside it.
  const Point2 p1{10 * std::cos(kPi / 64), 5 * std::sin(kPi / 64)};
  const Point2 d = (p1 - Point2{10, 0}) / (p1 - Point2{10, 0}).length();
  expect_point({arc->vertices[0].x, arc->vertices[0].y}, Point2{10, 0} + Point2{-d.y, d.x});
  EXPECT_FALSE(offset_ellipse({0, 0}, {0, 0}, 0.5, 0.0, kPi, 1, {0, 0}).has_value());
}

TEST(ThroughDistance, BisectsTheHitTest) {
  // A Euclidean hit test of the segment (0,0)-(10,0): the distance of (4,3) is 3.
  auto hits = [](Point2 p, double tol) {
    const double x = std::clamp(p.x, 0.0, 10.0);
    return std::hypot(p.x - x, p.y) <= tol;
  };
  const auto d = through_distance({{0, 0}, {10, 0}}, {4, 3}, hits);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d, 3.0, 2e-9);
  EXPECT_FALSE(through_distance({{0, 0}, {10, 0}}, {4, 3}, [](Point2, double) { return false; }).has_value());
}

}  // namespace
}  // namespace orvo::cad::editing
