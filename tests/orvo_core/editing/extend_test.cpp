#include <orvo/cad/editing/extend.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(ExtendLine, CaseTable) {
  // Line (0,0)-(4,0).
  struct Case {
    const char* name;
    std::vector<CutSegment> edges;
    Point2 click;
    bool moves_start;
    Point2 want;
  };
  const std::vector<Case> cases = {
      {"end towards a line", {seg(10, -5, 10, 5)}, {3, 0}, false, {10, 0}},
      {"start towards a line", {seg(-6, -5, -6, 5)}, {1, 0}, true, {-6, 0}},
      {"midway click moves the end", {seg(10, -5, 10, 5), seg(-6, -5, -6, 5)}, {2, 5}, false, {10, 0}},
      {"tangent circle", {circle(10, 3, 3)}, {3, 0}, false, {10, 0}},
      {"nearest of several", {seg(20, -5, 20, 5), seg(7, -5, 7, 5)}, {3, 0}, false, {7, 0}},
      {"edge touching the ray with its own end", {seg(8, 0, 8, 5)}, {3, 0}, false, {8, 0}},
      // An edge already at the moving end is passed over for the next one beyond it.
      {"edge at the end point", {seg(4, -1, 4, 1), seg(9, -1, 9, 1)}, {3, 0}, false, {9, 0}},
      {"arc edge on its span only", {CutArc{{10, 0}, 2, kPi / 2, 3 * kPi / 2}}, {3, 0}, false, {8, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = extend_line({0, 0}, {4, 0}, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->moves_start, c.moves_start);
    expect_point(got->point, c.want);
  }
  EXPECT_EQ(extend_line({0, 0}, {4, 0}, {3, 0}, {}).error(), ExtendError::NoBoundaries);
  // Behind the picked end, crossing the line itself, or missing: no target.
  for (const auto& edges : {std::vector<CutSegment>{seg(-6, -5, -6, 5)}, {seg(2, -5, 2, 5)}, {seg(10, 1, 10, 5)},
                            {CutArc{{10, 0}, 2, kPi / 4, 3 * kPi / 4}}}) {
    EXPECT_EQ(extend_line({0, 0}, {4, 0}, {3, 0}, edges).error(), ExtendError::NoLineTarget);
  }
}

TEST(ExtendArc, CaseTable) {
  // Quarter arc of radius 5 about the origin from 0 to pi/2.
  struct Case {
    const char* name;
    std::vector<CutSegment> edges;
    Point2 click;
    bool moves_start;
    double want;
  };
  const std::vector<Case> cases = {
      {"end to the x axis", {seg(-10, 0, 10, 0)}, {0, 5}, false, kPi},
      {"start to the x axis goes clockwise", {seg(-10, 0, 10, 0)}, {5, 0}, true, kPi},
      {"end to a vertical line", {seg(-3, -10, -3, 10)}, {0, 5}, false, std::atan2(4.0, -3.0)},
      {"start to a vertical line", {seg(-3, -10, -3, 10)}, {5, 0}, true, std::atan2(-4.0, -3.0) + kTwoPi},
      {"tangent edge", {seg(-5, -10, -5, 10)}, {0, 5}, false, kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = extend_arc({0, 0}, 5, 0.0, kPi / 2, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->moves_start, c.moves_start);
    expect_angle(got->value, c.want);
  }
  // Crossings on the arc itself do not count; nothing else is there.
  EXPECT_EQ(extend_arc({0, 0}, 5, 0.0, kPi / 2, {0, 5}, {seg(0, 0, 10, 10)}).error(), ExtendError::NoTarget);
  EXPECT_EQ(extend_arc({0, 0}, 5, 0.0, kPi / 2, {0, 5}, {}).error(), ExtendError::NoTarget);
  EXPECT_EQ(extend_arc({0, 0}, 5, 0.0, kPi / 2, {0, 5}, {seg(20, 0, 20, 5)}).error(), ExtendError::NoTarget);
}

TEST(ExtendEllipse, CaseTable) {
  // Elliptical arc: centre (0,0), major (10,0), ratio 0.5, from 0 to pi/2; the gap is 3 pi / 2, walked in
  // steps of 3 pi / 512. The edges pass through sample points so the new parameters are exact.
  auto point = [](double t) { return Point2{10 * std::cos(t), 5 * std::sin(t)}; };
  const Point2 ahead = point(7 * kPi / 8) * 2.0;
  const Point2 behind = point(-3 * kPi / 8) * 2.0;
  const auto end = extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi / 2, {1, 5}, {seg(0, 0, ahead.x, ahead.y)});
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(end->moves_start);
  EXPECT_NEAR(end->value, 7 * kPi / 8, kTol);
  const auto start = extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi / 2, {10, 1}, {seg(0, 0, behind.x, behind.y)});
  ASSERT_TRUE(start.has_value());
  EXPECT_TRUE(start->moves_start);
  EXPECT_NEAR(start->value, -3 * kPi / 8, kTol);
  // An arc edge over the third quadrant meets the gap only at 5 pi / 4, halfway along it.
  const auto by_arc = extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi / 2, {1, 5},
                                     {CutArc{{0, 0}, std::sqrt(62.5), kPi, 3 * kPi / 2}});
  ASSERT_TRUE(by_arc.has_value());
  EXPECT_NEAR(by_arc->value, 5 * kPi / 4, kTol);
  // Stored with ratio 2 (major (0,-5), so the same curve): the new end is in the stored parameters,
  // a quarter turn ahead of the normalised ones.
  const auto turned = extend_ellipse({0, 0}, {0, -5}, 2.0, kPi / 2, kPi, {1, 5}, {seg(0, 0, ahead.x, ahead.y)});
  ASSERT_TRUE(turned.has_value());
  EXPECT_FALSE(turned->moves_start);
  EXPECT_NEAR(turned->value, 7 * kPi / 8 + kPi / 2, kTol);
  EXPECT_EQ(extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kTwoPi, {1, 5}, {seg(0, 0, 1, 1)}).error(),
            ExtendError::EllipseAlreadyFull);
  EXPECT_EQ(extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi / 2, {1, 5}, {}).error(), ExtendError::NoTarget);
  EXPECT_EQ(extend_ellipse({0, 0}, {10, 0}, 0.5, 0.0, kPi / 2, {1, 5}, {seg(30, 0, 30, 5)}).error(),
            ExtendError::NoTarget);
}

TEST(ExtendPolyline, CaseTable) {
  const double q = std::tan(kPi / 8);
  struct Case {
    const char* name;
    Verts vertices;
    std::vector<CutSegment> edges;
    Point2 click;
    Verts want;
  };
  const std::vector<Case> cases = {
      {"straight end", {{0, 0}, {4, 0}}, {seg(10, -5, 10, 5)}, {3, 0}, {{0, 0}, {10, 0}}},
      {"straight start", {{0, 0}, {4, 0}}, {seg(-0.5, -5, -0.5, 5)}, {1, 0}, {{-0.5, 0}, {4, 0}}},
      {"midway click moves the last vertex", {{0, 0}, {4, 0}}, {seg(10, -5, 10, 5), seg(-6, -5, -6, 5)}, {2, 3},
       {{0, 0}, {10, 0}}},
      // Quarter arc from (5,0) to (0,5) about the origin; it grows along its circle to x = -3.
      {"arc end grows on its circle", {{5, 0, q}, {0, 5}}, {seg(-3, 0, -3, 10)}, {0, 5},
       {{5, 0, std::tan(std::atan2(4.0, -3.0) / 4)}, {-3, 4}}},
      {"arc end to a circle boundary", {{5, 0, q}, {0, 5}}, {circle(-8, 0, 5)}, {0, 5},
       {{5, 0, std::tan(std::atan2(3.0, -4.0) / 4)}, {-4, 3}}},
      {"straight end to a circle", {{0, 0}, {4, 0}}, {circle(10, 0, 2)}, {3, 0}, {{0, 0}, {8, 0}}},
      {"straight end to an arc's span", {{0, 0}, {4, 0}}, {CutArc{{10, 0}, 2, -kPi / 2, kPi / 2}}, {3, 0},
       {{0, 0}, {12, 0}}},
      // No edge on the circle: the chord direction (-1, 1) is followed and the bulge stays.
      {"arc end falls back to its chord", {{5, 0, q}, {0, 5}}, {seg(-100, 20, 100, 20)}, {0, 5},
       {{5, 0, q}, {-15, 20}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = extend_polyline(c.vertices, false, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    expect_vertices(*got, c.want);
  }
  EXPECT_EQ(extend_polyline({{0, 0}, {4, 0}}, false, {3, 0}, {seg(-6, -5, -6, 5)}).error(), ExtendError::NoTarget);
  EXPECT_EQ(extend_polyline({{0, 0}, {4, 0}}, false, {3, 0}, {}).error(), ExtendError::NoTarget);
  EXPECT_EQ(extend_polyline({{0, 0}, {4, 0}, {4, 4}}, true, {3, 0}, {seg(10, -5, 10, 5)}).error(),
            ExtendError::ClosedPolyline);
  EXPECT_EQ(extend_polyline({{0, 0}}, false, {3, 0}, {seg(10, -5, 10, 5)}).error(), ExtendError::ClosedPolyline);
  EXPECT_EQ(extend_polyline({{4, 0}, {4, 0}}, false, {3, 0}, {seg(10, -5, 10, 5)}).error(),
            ExtendError::ZeroLengthEnd);
}

}  // namespace
}  // namespace orvo::cad::editing
