#include <orvo/cad/editing/fillet.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(FilletLineLine, RadiusZeroTrimsOrExtendsToTheCrossing) {
  struct Case {
    const char* name;
    LineEnds a;
    Point2 pick_a;
    LineEnds b;
    Point2 pick_b;
    LineEnds want_a, want_b;
  };
  const std::vector<Case> cases = {
      {"extend both to meet", {{0, 0}, {10, 0}}, {5, 0}, {{12, 2}, {12, 10}}, {12, 5},
       {{0, 0}, {12, 0}}, {{12, 0}, {12, 10}}},
      {"crossing lines keep the picked sides", {{-5, 0}, {5, 0}}, {3, 0}, {{0, -5}, {0, 5}}, {0, 3},
       {{0, 0}, {5, 0}}, {{0, 0}, {0, 5}}},
      {"crossing lines, other sides", {{-5, 0}, {5, 0}}, {-3, 0}, {{0, -5}, {0, 5}}, {0, -3},
       {{-5, 0}, {0, 0}}, {{0, -5}, {0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = fillet_line_line(c.a, c.pick_a, c.b, c.pick_b, 0.0);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->arc.has_value());
    expect_point(got->first.start, c.want_a.start);
    expect_point(got->first.end, c.want_a.end);
    expect_point(got->second.start, c.want_b.start);
    expect_point(got->second.end, c.want_b.end);
  }
  EXPECT_EQ(fillet_line_line({{0, 0}, {10, 0}}, {5, 0}, {{0, 1}, {10, 1}}, {5, 1}, 0.0).error(),
            FilletError::LinesParallel);
  EXPECT_EQ(fillet_line_line({{0, 0}, {10, 0}}, {5, 0}, {{0, 0}, {10, 0}}, {5, 0}, 2.0).error(),
            FilletError::LinesParallel);
}

TEST(FilletLineLine, ArcOfRadius) {
  const auto got = fillet_line_line({{0, 0}, {10, 0}}, {5, 0}, {{12, 2}, {12, 10}}, {12, 5}, 2.0);
  ASSERT_TRUE(got.has_value());
  expect_point(got->first.start, {0, 0});
  expect_point(got->first.end, {10, 0});
  expect_point(got->second.start, {12, 2});
  expect_point(got->second.end, {12, 10});
  ASSERT_TRUE(got->arc.has_value());
  expect_point(got->arc->center, {10, 2});
  EXPECT_NEAR(got->arc->radius, 2.0, kTol);
  expect_angle(got->arc->start, 3 * kPi / 2);
  expect_angle(got->arc->end, 0.0);
  // A right angle with radius 5: tangent length 5.
  const auto square = fillet_line_line({{0, 0}, {20, 0}}, {5, 0}, {{0, 0}, {0, 20}}, {0, 5}, 5.0);
  ASSERT_TRUE(square.has_value());
  expect_point(square->first.start, {5, 0});
  expect_point(square->second.start, {0, 5});
  expect_point(square->arc->center, {5, 5});
}

TEST(FilletLineArc, NearestCandidate) {
  // Line (-10,0)-(10,0); arc of radius 5 about (0,8) over its lower half; fillet radius 2.
  const double r13 = std::sqrt(13.0);
  const auto got = fillet_line_arc({{-10, 0}, {10, 0}}, {-3, 0}, {0, 8}, 5, kPi, kTwoPi, {-2.5, 3.7}, 2.0);
  ASSERT_TRUE(got.has_value());
  expect_point(got->line.start, {-r13, 0});
  expect_point(got->line.end, {10, 0});
  expect_point(got->arc.center, {-r13, 2});
  // The arc's tangent point lies on the line from (0,8) through the centre, 5 from (0,8).
  const double cut = std::atan2(2.0 - 8.0, -r13);
  expect_angle(got->arc_cut_angle, cut);
  const Point2 ta{5 * std::cos(cut), 8 + 5 * std::sin(cut)};
  // The shorter way runs counter-clockwise from below the centre to the arc's tangent point.
  expect_angle(got->arc.start, 3 * kPi / 2);
  expect_angle(got->arc.end, std::atan2(ta.y - 2, ta.x + r13));
  // The arc's start point is nearer the cut, so the start angle moves.
  const ArcAtCut cut_arc = arc_cut_at({0, 8}, 5, kPi, kTwoPi, got->arc_cut_angle);
  expect_angle(cut_arc.start, cut);
  expect_angle(cut_arc.end, kTwoPi);

  EXPECT_EQ(fillet_line_arc({{-10, 0}, {10, 0}}, {-3, 0}, {0, 8}, 5, kPi, kTwoPi, {-2.5, 3.7}, 0.0).error(),
            FilletError::LineArcNeedsRadius);
  EXPECT_EQ(fillet_line_arc({{1, 1}, {1, 1}}, {-3, 0}, {0, 8}, 5, kPi, kTwoPi, {-2.5, 3.7}, 2.0).error(),
            FilletError::DegenerateLine);
  // The upper half never reaches a tangent point.
  EXPECT_EQ(fillet_line_arc({{-10, 0}, {10, 0}}, {-3, 0}, {0, 8}, 5, 0.2, kPi - 0.2, {0, 13}, 2.0).error(),
            FilletError::NoLineArcFillet);
  const ArcAtCut opened = circle_cut_at(1.0);
  EXPECT_NEAR(opened.start, 1.01, kTol);
  EXPECT_NEAR(opened.end, 1.0 + kTwoPi - 0.01, kTol);
}

TEST(FilletPolyline, Corners) {
  const double q = std::tan(kPi / 8);
  const Verts left{{0, 0}, {10, 0}, {10, 10}};
  auto got = fillet_polyline(left, false, {5, 0}, {10, 5}, 2.0);
  ASSERT_TRUE(got.has_value());
  expect_vertices(got->vertices, {{0, 0}, {8, 0, q}, {10, 2}, {10, 10}});
  const Verts right{{10, 10}, {10, 0}, {0, 0}};
  got = fillet_polyline(right, false, {5, 0}, {10, 5}, 2.0);
  ASSERT_TRUE(got.has_value());
  expect_vertices(got->vertices, {{10, 10}, {10, 2, -q}, {8, 0}, {0, 0}});
  // Radius 0: the segments already meet, nothing changes.
  got = fillet_polyline(left, false, {5, 0}, {10, 5}, 0.0);
  ASSERT_TRUE(got.has_value());
  EXPECT_FALSE(got->changed);
  expect_vertices(got->vertices, left);
  // Closed square, last and first segments: vertex 0 is the corner.
  const Verts square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  got = fillet_polyline(square, true, {0, 5}, {5, 0}, 1.0);
  ASSERT_TRUE(got.has_value());
  expect_vertices(got->vertices, {{0, 1, q}, {1, 0}, {10, 0}, {10, 10}, {0, 10}});

  const Verts line4{{0, 0}, {10, 0}, {10, 10}, {20, 10}};
  EXPECT_EQ(fillet_polyline(line4, false, {5, 0}, {15, 10}, 1.0).error(), FilletError::NotAdjacent);
  EXPECT_EQ(fillet_polyline(left, false, {5, 0}, {6, 0}, 1.0).error(), FilletError::SameSegment);
  EXPECT_EQ(fillet_polyline(left, false, {5, 0}, {10, 5}, 20.0).error(), FilletError::RadiusTooLarge);
  EXPECT_EQ(fillet_polyline({{0, 0}, {5, 0}, {10, 0}}, false, {2, 0}, {8, 0}, 1.0).error(),
            FilletError::SegmentsParallel);
  EXPECT_EQ(fillet_polyline({{0, 0}, {10, 0}}, false, {2, 0}, {8, 0}, 1.0).error(), FilletError::PolylineTooShort);
}

}  // namespace
}  // namespace orvo::cad::editing

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(FilletArcArc, TwoCirclesTouchingFilletCircle) {
  // Circles of radius 5 about (0,0) and (12,0), fillet radius 1: the only centre is (6,0).
  const ArcShape a{{0, 0}, 5, 0.0, kTwoPi};
  const ArcShape b{{12, 0}, 5, 0.0, kTwoPi};
  const auto got = fillet_arc_arc(a, {4, 1}, b, {8, 1}, 1.0);
  ASSERT_TRUE(got.has_value());
  expect_point(got->arc.center, {6, 0});
  expect_angle(got->first_cut_angle, 0.0);
  expect_angle(got->second_cut_angle, kPi);
  // Tangent points (5,0) and (7,0): the shorter way is either half; the rule takes pi to 2 pi.
  expect_angle(got->arc.start, kPi);
  expect_angle(got->arc.end, 0.0);
  EXPECT_EQ(fillet_arc_arc(a, {4, 1}, b, {8, 1}, 0.0).error(), FilletError::ArcArcNeedsRadius);
  EXPECT_EQ(fillet_arc_arc(a, {4, 1}, {{40, 0}, 5, 0.0, kTwoPi}, {36, 0}, 1.0).error(), FilletError::NoArcArcFillet);
}

}  // namespace
}  // namespace orvo::cad::editing
