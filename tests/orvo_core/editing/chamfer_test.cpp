#include <orvo/cad/editing/chamfer.hpp>

#include "edit_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(ChamferLineLine, CaseTable) {
  struct Case {
    const char* name;
    LineEnds first, second;
    Point2 p1, p2;
    double d1, d2;
    LineEnds want1, want2;
    std::optional<LineEnds> bevel;
  };
  const std::vector<Case> cases = {
      {"meeting at a shared end", {{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}, {5, 0}, {0, 5}, 1, 2,
       {{1, 0}, {10, 0}}, {{0, 2}, {0, 10}}, LineEnds{{1, 0}, {0, 2}}},
      {"meeting beyond both ends lengthens them", {{2, 0}, {10, 0}}, {{0, 2}, {0, 10}}, {6, 0}, {0, 6}, 1, 1,
       {{1, 0}, {10, 0}}, {{0, 1}, {0, 10}}, LineEnds{{1, 0}, {0, 1}}},
      {"distances 0 only meet", {{0, 0}, {10, 0}}, {{12, 2}, {12, 10}}, {5, 0}, {12, 5}, 0, 0,
       {{0, 0}, {12, 0}}, {{12, 0}, {12, 10}}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = chamfer_line_line(c.first, c.p1, c.d1, c.second, c.p2, c.d2);
    ASSERT_TRUE(got.has_value());
    expect_point(got->first.start, c.want1.start);
    expect_point(got->first.end, c.want1.end);
    expect_point(got->second.start, c.want2.start);
    expect_point(got->second.end, c.want2.end);
    ASSERT_EQ(got->bevel.has_value(), c.bevel.has_value());
    if (c.bevel) {
      expect_point(got->bevel->start, c.bevel->start);
      expect_point(got->bevel->end, c.bevel->end);
    }
  }
  EXPECT_EQ(chamfer_line_line({{0, 0}, {10, 0}}, {5, 0}, 1, {{0, 0}, {10, 0}}, {5, 0}, 1).error(),
            ChamferError::LinesParallel);
}

TEST(ChamferLineArc, ArcDistanceIsMeasuredAlongTheArc) {
  // A line ending short of a circle of radius 2 meets it (extended) at (2,0); the arc distance 1
  // is half a radian, towards the side the circle was picked on.
  const ArcShape circle{{0, 0}, 2, 0.0, 6.283185307179586};
  const auto got = chamfer_line_arc({{3, 0}, {10, 0}}, {6, 0}, 2, circle, {2 * std::cos(0.3), 2 * std::sin(0.3)}, 1);
  ASSERT_TRUE(got.has_value());
  expect_angle(got->arc_cut_angle, 0.5);
  expect_point(got->line.start, {4, 0});
  expect_point(got->line.end, {10, 0});
  ASSERT_TRUE(got->bevel.has_value());
  expect_point(got->bevel->start, {4, 0});
  expect_point(got->bevel->end, {2 * std::cos(0.5), 2 * std::sin(0.5)});

  // An arc whose circle the line crosses only outside the arc: trimming alone finds nothing.
  const ArcShape upper{{0, 0}, 2, 0.5, 2.5};
  EXPECT_EQ(chamfer_line_arc({{-5, 0}, {5, 0}}, {4, 0}, 0, upper, {0, 2}, 0).error(), ChamferError::LineArcNoIntersection);
  EXPECT_TRUE(chamfer_line_arc({{-5, 0}, {5, 0}}, {4, 0}, 1, upper, {0, 2}, 1).has_value());
  EXPECT_EQ(chamfer_line_arc({{-5, 5}, {5, 5}}, {4, 5}, 1, circle, {0, 2}, 1).error(),
            ChamferError::LineArcNoIntersectionExtended);
}

TEST(ChamferArcArc, MeetingPointOnBothArcsAndDistancesAlongThem) {
  // An arc and a circle of radius 1, centres 1.5 apart, picked near their upper meeting point.
  const ArcShape arc{{0, 0}, 1, 0.0, 3.0}, circle{{1.5, 0}, 1, 0.0, 6.283185307179586};
  const double h = std::sqrt(1 - 0.75 * 0.75);
  const Point2 x{0.75, h};
  const double a1 = std::atan2(h, 0.75), a2 = std::atan2(h, -0.75);
  const auto got = chamfer_arc_arc(arc, {0.3, 0.95}, 0.5, circle, {1.9, 0.9}, 0.5);
  ASSERT_TRUE(got.has_value());
  // Each point 0.5 radians from the meeting point towards its pick.
  expect_angle(got->first_cut_angle, a1 + 0.5);
  expect_angle(got->second_cut_angle, a2 - 0.5);
  ASSERT_TRUE(got->bevel.has_value());
  expect_point(got->bevel->start, {std::cos(a1 + 0.5), std::sin(a1 + 0.5)});
  const auto trimmed = chamfer_arc_arc(arc, {0.3, 0.95}, 0, circle, {1.9, 0.9}, 0);
  ASSERT_TRUE(trimmed.has_value());
  EXPECT_FALSE(trimmed->bevel.has_value());
  expect_angle(trimmed->first_cut_angle, std::atan2(x.y, x.x));
  // The meeting point on both arcs wins over a nearer one that is on neither.
  const ArcShape lower{{0, 0}, 1, 3.5, 5.8}, lower2{{1.5, 0}, 1, 3.5, 5.0};
  const auto below = chamfer_arc_arc(lower, {0.75, 0.9}, 0, lower2, {0.75, 0.9}, 0);
  ASSERT_TRUE(below.has_value());
  expect_angle(below->first_cut_angle, std::atan2(-h, 0.75));
  EXPECT_EQ(chamfer_arc_arc(arc, {1, 0}, 1, ArcShape{{0, 0}, 2, 0, 1}, {2, 0}, 1).error(),
            ChamferError::ArcsDoNotIntersect);
}

TEST(ChamferWithEllipse, TheTangentAtThePickStandsIn) {
  // A circle given as an ellipse of ratio 1 (radius 5 about the origin) and a vertical line x = 7:
  // picked at the right-hand end, the tangent there is x = 5, parallel to the line.
  ChamferOperand line{ChamferOperand::Kind::Line, {{7, -10}, {7, 10}}, {}, {}, {7, 5}, 1};
  ChamferOperand round{ChamferOperand::Kind::Ellipse, {}, {}, EllipseShape{{0, 0}, {5, 0}, 1.0, 0.0, 6.283185307179586, true},
                       {5, 0}, 1};
  EXPECT_EQ(chamfer_with_ellipse(line, round).error(), ChamferError::LineEllipseParallel);
  // Picked at the top instead: the tangent is y = 5, meeting the line at (7,5).
  round.pick = {0, 5};
  const auto got = chamfer_with_ellipse(line, round);
  ASSERT_TRUE(got.has_value());
  // The ellipse parameter is found by a search good to about 1e-4, hence the looser tolerance.
  constexpr double kSearch = 1e-3;
  EXPECT_NEAR(got->first.line.end.x, 7, kSearch);
  EXPECT_NEAR(got->first.line.end.y, 4, kSearch);  // the end nearer (7,5) moves 1 towards the pick
  ASSERT_TRUE(got->bevel.has_value());
  // On the tangent 1 from (7,5) towards the pick is (6,5); taken back onto the circle.
  const double t = std::atan2(5.0, 6.0);
  EXPECT_NEAR(got->bevel->end.x, 5 * std::cos(t), kSearch);
  EXPECT_NEAR(got->bevel->end.y, 5 * std::sin(t), kSearch);
  // Distances 0: the line ends where the tangent meets it, the ellipse is cut at its tangent point.
  line.distance = round.distance = 0;
  const auto trimmed = chamfer_with_ellipse(line, round);
  ASSERT_TRUE(trimmed.has_value());
  EXPECT_FALSE(trimmed->bevel.has_value());
  EXPECT_NEAR(trimmed->first.line.end.y, 5, kSearch);
  EXPECT_NEAR(trimmed->second.ellipse_param, std::numbers::pi / 2, kSearch);
}

TEST(ChamferPolyline, CornersAndRefusals) {
  const Verts open{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // Segments 2 and 1 picked: vertex 2 moves back along segment 1, the new vertex sits on segment 2.
  const auto got = chamfer_polyline(open, false, {5, 10}, {10, 5}, 1, 2);
  ASSERT_TRUE(got.has_value());
  expect_vertices(got->vertices, {{0, 0}, {10, 0}, {10, 9}, {8, 10}, {0, 10}});
  // A closed outline's last and first segments meet at vertex 0; the new vertex goes in at 1.
  const auto closed = chamfer_polyline(open, true, {0, 5}, {5, 0}, 1, 1);
  ASSERT_TRUE(closed.has_value());
  expect_vertices(closed->vertices, {{0, 1}, {1, 0}, {10, 0}, {10, 10}, {0, 10}});
  EXPECT_FALSE(chamfer_polyline(open, false, {5, 0}, {10, 5}, 0, 0)->changed);
  EXPECT_EQ(chamfer_polyline(open, false, {5, 0}, {5, 10}, 1, 1).error(), ChamferError::NotAdjacent);
  EXPECT_EQ(chamfer_polyline(open, false, {5, 0}, {6, 0}, 1, 1).error(), ChamferError::SameSegment);
  EXPECT_EQ(chamfer_polyline(open, false, {5, 0}, {10, 5}, 11, 1).error(), ChamferError::DistancesTooLarge);
  EXPECT_TRUE(chamfer_polyline(open, false, {5, 0}, {10, 5}, 10, 10).has_value());  // exactly the length
  EXPECT_EQ(chamfer_polyline({{0, 0}, {1, 0}}, false, {0, 0}, {1, 0}, 1, 1).error(), ChamferError::PolylineTooShort);
}

}  // namespace
}  // namespace orvo::cad::editing
