#include <orvo/cad/editing/polyline_edit.hpp>

#include "edit_support.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::editing {
namespace {

using entities::Point2;
using entities::PolylineVertex;
using testing::expect_point;
using testing::kTol;

constexpr double kPi = 3.141592653589793;

PolylineVertices pts(std::initializer_list<Point2> ps) {
  PolylineVertices v;
  for (Point2 p : ps) v.push_back({p.x, p.y, 0.0, 0.0, 0.0});
  return v;
}

Point2 pos(const PolylineVertex& v) { return {v.x, v.y}; }

TEST(PolylineEdit, FitBulges) {
  struct Case {
    const char* name;
    PolylineVertices v;
    bool closed;
    std::vector<double> bulges;
  };
  const double q = std::tan(kPi / 8.0);
  const std::vector<Case> cases = {
      {"two open", pts({{0, 0}, {5, 0}}), false, {0, 0}},
      {"two closed", pts({{0, 0}, {5, 0}}), true, {0, 0}},
      {"square ccw", pts({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), true, {q, q, q, q}},
      {"square cw", pts({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), true, {-q, -q, -q, -q}},
      // Open L: the first segment's tangents are the chord and (1,1); the last vertex keeps 0.
      {"open L", pts({{0, 0}, {1, 0}, {1, 1}}), false, {std::tan(kPi / 16.0), std::tan(kPi / 16.0), 0}},
      {"degenerate segment", pts({{0, 0}, {0, 0}, {1, 1}}), false, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PolylineVertices v = c.v;
    fit_polyline_bulges(v, c.closed);
    ASSERT_EQ(v.size(), c.bulges.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i].bulge, c.bulges[i], kTol) << i;
    for (std::size_t i = 0; i < v.size(); ++i) expect_point(pos(v[i]), pos(c.v[i]));
  }
}

TEST(PolylineEdit, SplineCutsCornersThreeTimes) {
  PolylineVertices open = pts({{0, 0}, {4, 0}, {4, 4}});
  const PolylineVertices s = spline_polyline_vertices(open, false);
  ASSERT_EQ(s.size(), 24u);
  expect_point(pos(s.front()), {0, 0});
  expect_point(pos(s.back()), {4, 4});
  for (const auto& v : s) EXPECT_EQ(v.bulge, 0.0);

  const PolylineVertices closed = spline_polyline_vertices(pts({{0, 0}, {4, 0}, {4, 4}, {0, 4}}), true);
  ASSERT_EQ(closed.size(), 32u);
  for (const auto& v : closed) {
    for (Point2 corner : {Point2{0, 0}, Point2{4, 0}, Point2{4, 4}, Point2{0, 4}}) {
      EXPECT_GT(pos(v).distance(corner), 0.1);
    }
  }
  // By hand along x: 0 2 6 8, then 0 .5 1.5 3 5 6.5 7.5 8, then 0 .125 .375 ...
  const PolylineVertices line = spline_polyline_vertices(pts({{0, 0}, {8, 0}}), false);
  ASSERT_EQ(line.size(), 16u);
  expect_point(pos(line[1]), {0.125, 0});
  expect_point(pos(line[2]), {0.375, 0});
}

TEST(PolylineEdit, TaperWidths) {
  PolylineVertices v = pts({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  v[0].start_width = 0.5;
  taper_polyline_widths(v);
  const double want[] = {1.0, 0.75, 0.5, 0.25, 0.0};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(v[i].start_width, want[i], kTol);
    EXPECT_NEAR(v[i].end_width, want[i], kTol);
  }
  PolylineVertices wide = pts({{0, 0}, {1, 0}, {2, 0}});
  wide[0].start_width = 3.0;
  taper_polyline_widths(wide);
  EXPECT_NEAR(wide[1].start_width, 1.5, kTol);
}

TEST(PolylineEdit, ReverseMovesBulgesAndKeepsTheClosingArc) {
  PolylineVertices v = pts({{0, 0}, {1, 0}, {1, 1}});
  v[0].bulge = 0.5;
  v[1].bulge = -0.25;
  v[2].bulge = 0.75;  // the closing arc of a closed list
  const PolylineVertices open = reverse_polyline_vertices(v, false);
  expect_point(pos(open[0]), {1, 1});
  EXPECT_DOUBLE_EQ(open[0].bulge, 0.25);
  EXPECT_DOUBLE_EQ(open[1].bulge, -0.5);
  EXPECT_DOUBLE_EQ(open[2].bulge, 0.0);
  const PolylineVertices closed = reverse_polyline_vertices(v, true);
  EXPECT_DOUBLE_EQ(closed[2].bulge, -0.75);
  EXPECT_EQ(reverse_polyline_vertices(pts({{3, 3}}), false).size(), 1u);
}

TEST(PolylineEdit, ArcConversion) {
  const double d = kPi / 180.0;
  struct Case {
    double a0, a1, bulge;
  };
  for (const Case& c : {Case{350 * d, 10 * d, std::tan(5 * d)}, Case{0, kPi / 2, std::tan(kPi / 8)},
                        Case{1.0, 1.0, 0.0}}) {
    const PolylineVertices v = arc_polyline_vertices({2, 3}, 5.0, c.a0, c.a1);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].bulge, c.bulge, kTol);
    EXPECT_EQ(v[1].bulge, 0.0);
    expect_point(pos(v[0]), {2 + 5 * std::cos(c.a0), 3 + 5 * std::sin(c.a0)});
    expect_point(pos(v[1]), {2 + 5 * std::cos(c.a1), 3 + 5 * std::sin(c.a1)});
  }
}

TEST(PolylineEdit, JoinEnds) {
  const PolylineVertices target = pts({{0, 0}, {10, 0}});
  struct Case {
    const char* name;
    PolylineVertices candidate;
    std::vector<Point2> chain;  // empty: not joined
  };
  const std::vector<Case> cases = {
      {"end to start, 0.009 off", pts({{10, 0.009}, {10, 5}}), {{0, 0}, {10, 0}, {10, 5}}},
      {"end to start, 0.01 off", pts({{10, 0.01}, {10, 5}}), {}},
      {"end to end", pts({{10, 5}, {10, 0}}), {{0, 0}, {10, 0}, {10, 5}}},
      {"start to end", pts({{-5, 0}, {0, 0}}), {{-5, 0}, {0, 0}, {10, 0}}},
      {"start to start", pts({{0, 0}, {0, 1}, {0, 2}}), {{0, 2}, {0, 1}, {0, 0}, {10, 0}}},
      {"single vertex", pts({{10, 0}}), {{0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<PolylineVertices> cand = {c.candidate};
    const JoinResult r = join_polyline_vertices(target, cand);
    if (c.chain.empty()) {
      EXPECT_TRUE(r.joined.empty());
      EXPECT_EQ(r.chain, target);
      continue;
    }
    EXPECT_EQ(r.joined, std::vector<std::size_t>{0});
    ASSERT_EQ(r.chain.size(), c.chain.size());
    for (std::size_t i = 0; i < c.chain.size(); ++i) expect_point(pos(r.chain[i]), c.chain[i]);
  }
}

TEST(PolylineEdit, JoinKeepsArcsOfPiecesTakenEitherWay) {
  // A half circle from (10,0) to (20,0) bulging below the chord (counter-clockwise).
  PolylineVertices arc = pts({{10, 0}, {20, 0}});
  arc[0].bulge = 1.0;
  PolylineVertices backwards = reverse_polyline_vertices(arc, false);
  for (const PolylineVertices& piece : {arc, backwards}) {
    const std::vector<PolylineVertices> cand = {piece};
    const JoinResult r = join_polyline_vertices(pts({{0, 0}, {10, 0}}), cand);
    ASSERT_EQ(r.chain.size(), 3u);
    // The segment from (10,0) to (20,0) is the same arc, whichever way the piece was stored.
    EXPECT_DOUBLE_EQ(r.chain[1].bulge, 1.0);
    EXPECT_DOUBLE_EQ(r.chain[0].bulge, 0.0);
  }
  // The chain's start: the piece goes in front with its own bulges.
  const std::vector<PolylineVertices> front = {reverse_polyline_vertices(pts({{0, 0}, {-10, 0}}), false)};
  PolylineVertices f = front[0];
  f[0].bulge = -0.5;
  const std::vector<PolylineVertices> cand = {f};
  const JoinResult r = join_polyline_vertices(pts({{0, 0}, {10, 0}}), cand);
  ASSERT_EQ(r.chain.size(), 3u);
  expect_point(pos(r.chain[0]), {-10, 0});
  EXPECT_DOUBLE_EQ(r.chain[0].bulge, -0.5);
}

TEST(PolylineEdit, JoinTriesEachCandidateOnce) {
  // The second piece meets only once the third has been joined: it is not retried.
  const std::vector<PolylineVertices> cand = {pts({{20, 0}, {30, 0}}), pts({{10, 0}, {20, 0}})};
  const JoinResult r = join_polyline_vertices(pts({{0, 0}, {10, 0}}), cand);
  EXPECT_EQ(r.joined, std::vector<std::size_t>{1});
  EXPECT_EQ(r.chain.size(), 3u);
}

TEST(PolylineEdit, InsertVertex) {
  // Straight: foot on the nearest segment; the closing segment of a closed list goes last.
  PolylineVertices sq = pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ASSERT_TRUE(insert_polyline_vertex(sq, true, {-1, 5}));
  ASSERT_EQ(sq.size(), 5u);
  expect_point(pos(sq[4]), {0, 5});

  // Arc: the new vertex lies on the arc and both halves keep its bend.
  PolylineVertices half = pts({{10, 0}, {-10, 0}});
  half[0].bulge = 1.0;  // upper half circle about the origin, radius 10
  half[0].start_width = 2.0;
  half[0].end_width = 0.0;
  ASSERT_TRUE(insert_polyline_vertex(half, false, {0, 20}));
  ASSERT_EQ(half.size(), 3u);
  expect_point(pos(half[1]), {0, 10});
  EXPECT_NEAR(half[0].bulge, std::tan(kPi / 8), kTol);
  EXPECT_NEAR(half[1].bulge, std::tan(kPi / 8), kTol);
  EXPECT_NEAR(half[0].end_width, 1.0, kTol);
  EXPECT_NEAR(half[1].start_width, 1.0, kTol);

  PolylineVertices lone = pts({{0, 0}});
  EXPECT_FALSE(insert_polyline_vertex(lone, false, {0, 0}));
}

TEST(PolylineEdit, DeleteVertex) {
  PolylineVertices v = pts({{0, 0}, {5, 1}, {10, 0}});
  EXPECT_EQ(delete_polyline_vertex(v, {5, 3}), std::optional<std::size_t>(1));
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(delete_polyline_vertex(v, {0, 0}), std::nullopt);
  EXPECT_EQ(v.size(), 2u);
}

}  // namespace
}  // namespace orvo::cad::editing
