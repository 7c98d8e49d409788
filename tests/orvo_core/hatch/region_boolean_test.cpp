#include <orvo/cad/region_boolean.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::cad {
namespace {

using Loop = RegionLoop;

double area(const Loop& l) {
  double s = 0.0;
  for (std::size_t i = 0; i < l.size(); ++i) s += l[i].cross(l[(i + 1) % l.size()]);
  return 0.5 * s;
}

// Net area of the result: outer loops minus their holes (holes run clockwise, so their signed
// areas are negative).
double net_area(const std::vector<RegionShape>& shapes) {
  double sum = 0.0;
  for (const RegionShape& s : shapes) {
    EXPECT_GT(area(s.outer), 0.0);
    sum += area(s.outer);
    for (const Loop& h : s.holes) {
      EXPECT_LT(area(h), 0.0);
      sum += area(h);
    }
  }
  return sum;
}

Loop rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

Loop circle(RegionPoint c, double r, int n) {
  Loop l;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * std::numbers::pi * i / n;
    l.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  return l;
}

// Independent check for convex operands: Sutherland-Hodgman against every edge of a convex,
// counter-clockwise clip polygon.
Loop convex_clip(Loop subject, const Loop& clip) {
  for (std::size_t e = 0; e < clip.size() && !subject.empty(); ++e) {
    const RegionPoint a = clip[e], b = clip[(e + 1) % clip.size()];
    const auto side = [&](RegionPoint p) { return (b - a).cross(p - a); };
    Loop out;
    for (std::size_t i = 0; i < subject.size(); ++i) {
      const RegionPoint p = subject[i], q = subject[(i + 1) % subject.size()];
      const double sp = side(p), sq = side(q);
      if (sp >= 0) out.push_back(p);
      if ((sp >= 0) != (sq >= 0)) out.push_back(p + (q - p) * (sp / (sp - sq)));
    }
    subject = std::move(out);
  }
  return subject;
}

void expect_rel(double got, double want, double rel, const char* what) {
  EXPECT_LE(std::abs(got - want), rel * std::abs(want)) << what << ": " << got << " vs " << want;
}

TEST(RegionBoolean, OverlappingRectangles) {
  const Loop a = rect(0, 0, 4, 2), b = rect(2, 1, 6, 3);
  struct Case {
    BooleanOp op;
    double area;
    std::size_t corners;
  };
  for (const Case c : {Case{BooleanOp::Union, 14, 8}, Case{BooleanOp::Subtract, 6, 6}, Case{BooleanOp::Intersect, 2, 4}}) {
    const auto shapes = region_boolean(a, b, c.op);
    ASSERT_EQ(shapes.size(), 1u) << int(c.op);
    expect_rel(net_area(shapes), c.area, 1e-9, "rectangles");
    EXPECT_TRUE(shapes[0].holes.empty());
    // Collinear points left where pieces met are allowed, but every corner must be there.
    EXPECT_GE(shapes[0].outer.size(), c.corners) << int(c.op);
  }
}

TEST(RegionBoolean, CirclesMatchThePolygonsAndTheArcs) {
  // Regions are polygonal: circles arrive as 128-gons. The polygonal results must match an
  // independent convex clip within 1e-9; against the true circles they can only be as close as
  // the sampling, whose relative area error is about (2 pi / n)^2 / 6.
  constexpr int kN = 128;
  const double chord_rel = 2.0 * std::pow(2 * std::numbers::pi / kN, 2) / 6.0;
  const Loop a = circle({0, 0}, 1, kN), b = circle({1, 0}, 1, kN);
  const double poly_a = area(a), poly_i = area(convex_clip(a, b));
  const double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0);
  const double disc = std::numbers::pi;
  struct Case {
    BooleanOp op;
    double polygonal, analytic;
  };
  for (const Case c : {Case{BooleanOp::Union, 2 * poly_a - poly_i, 2 * disc - lens}, Case{BooleanOp::Subtract, poly_a - poly_i, disc - lens},
                       Case{BooleanOp::Intersect, poly_i, lens}}) {
    const auto shapes = region_boolean(a, b, c.op);
    ASSERT_EQ(shapes.size(), 1u) << int(c.op);
    expect_rel(net_area(shapes), c.polygonal, 1e-9, "polygonal");
    expect_rel(net_area(shapes), c.analytic, chord_rel, "analytic");
  }
}

TEST(RegionBoolean, PolygonWithAHole) {
  // A square with a square hole, given as one outline with a zero-width slit to the hole.
  const Loop keyhole{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {3, 5}, {3, 7}, {7, 7}, {7, 3}, {3, 3}, {3, 5}, {0, 5}};
  struct Case {
    Loop other;
    BooleanOp op;
    double area;
    std::size_t shapes, holes;
  };
  const Case cases[] = {
      {rect(4, 4, 6, 6), BooleanOp::Subtract, 84, 1, 1},    // nothing to take: the slit closes, the hole stays
      {rect(4, 4, 6, 6), BooleanOp::Union, 88, 2, 1},       // an island inside the hole
      {rect(5, -1, 12, 11), BooleanOp::Intersect, 42, 1, 0},  // the hole opens into a notch
      {rect(8, 8, 12, 12), BooleanOp::Union, 84 + 12, 1, 1},
  };
  for (const Case& c : cases) {
    const auto shapes = region_boolean(keyhole, c.other, c.op);
    ASSERT_EQ(shapes.size(), c.shapes) << c.area;
    std::size_t holes = 0;
    for (const auto& s : shapes) holes += s.holes.size();
    EXPECT_EQ(holes, c.holes) << c.area;
    expect_rel(net_area(shapes), c.area, 1e-9, "keyhole");
  }
  // Subtracting an inner square makes the hole.
  const auto holed = region_boolean(rect(0, 0, 10, 10), rect(3, 3, 7, 7), BooleanOp::Subtract);
  ASSERT_EQ(holed.size(), 1u);
  ASSERT_EQ(holed[0].holes.size(), 1u);
  expect_rel(net_area(holed), 84, 1e-9, "holed");
}

TEST(RegionBoolean, DegenerateAndIdenticalOperands) {
  const Loop sq = rect(0, 0, 2, 2);
  EXPECT_EQ(region_boolean(sq, rect(5, 5, 6, 6), BooleanOp::Union).size(), 2u);
  EXPECT_TRUE(region_boolean(sq, rect(5, 5, 6, 6), BooleanOp::Intersect).empty());
  for (const BooleanOp op : {BooleanOp::Union, BooleanOp::Intersect}) {
    const auto same = region_boolean(sq, sq, op);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same[0].outer.size(), 4u);  // the diagonal both triangles share cancels
    expect_rel(net_area(same), 4, 1e-12, "identical");
  }
  EXPECT_TRUE(region_boolean(sq, sq, BooleanOp::Subtract).empty());
  EXPECT_TRUE(region_boolean(sq, rect(-1, -1, 3, 3), BooleanOp::Subtract).empty());
  const Loop two_points{{0, 0}, {1, 1}};
  EXPECT_TRUE(region_boolean(sq, two_points, BooleanOp::Union).empty());
  EXPECT_TRUE(region_boolean(sq, two_points, BooleanOp::Intersect).empty());
  const auto kept = region_boolean(sq, two_points, BooleanOp::Subtract);
  ASSERT_EQ(kept.size(), 1u);
  expect_rel(net_area(kept), 4, 1e-12, "subtract nothing");
  // Hostile coordinates: results may be empty or odd, but nothing crashes or hangs.
  const double nan = std::nan("");
  for (const Loop& bad : {rect(0, 0, nan, 1), rect(-1e300, -1e300, 1e300, 1e300), rect(0, 0, 1e-300, 1e-300)}) {
    for (const BooleanOp op : {BooleanOp::Union, BooleanOp::Subtract, BooleanOp::Intersect}) {
      (void)region_boolean(bad, sq, op);
      (void)region_boolean(sq, bad, op);
    }
  }
  // Clockwise first operand: the same as its reversal.
  const Loop cw(sq.rbegin(), sq.rend());
  expect_rel(net_area(region_boolean(cw, rect(1, 1, 3, 3), BooleanOp::Union)), 7, 1e-12, "clockwise");
}

TEST(RegionBoolean, GridSnappingAndNegativeCoordinates) {
  const auto snapped = region_boolean(rect(0.1234567891234, 0, 1, 1), rect(-2.5, 0, 0.5, 1), BooleanOp::Intersect);
  ASSERT_EQ(snapped.size(), 1u);
  bool seen = false;
  for (const RegionPoint p : snapped[0].outer) seen |= p.x == 0.123456789;
  EXPECT_TRUE(seen);
  const auto neg = region_boolean(rect(-5, -5, -1, -1), rect(-3, -3, 1, 1), BooleanOp::Union);
  const auto pos = region_boolean(rect(5, 5, 9, 9), rect(7, 7, 11, 11), BooleanOp::Union);
  ASSERT_EQ(neg.size(), 1u);
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_NEAR(net_area(neg), net_area(pos), 1e-12);
  const auto left = region_boolean(rect(-2.5, 0, 0, 1), rect(-1, 0, 1, 1), BooleanOp::Subtract);
  ASSERT_EQ(left.size(), 1u);
  bool exact = false;
  for (const RegionPoint p : left[0].outer) exact |= p.x == -2.5;
  EXPECT_TRUE(exact);
}

}  // namespace
}  // namespace orvo::cad
