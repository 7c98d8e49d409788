#include <orvo/cad/editing/extend.hpp>
#include <orvo/cad/editing/spline_polyline.hpp>
#include <orvo/cad/editing/trim.hpp>
#include <orvo/cad/entities/spline.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;

struct LineCase {
  const char* name;
  std::vector<CutSegment> edges;
  Point2 click;
  std::vector<LinePiece> want;
};

TEST(TrimLine, CaseTable) {
  // Line (0,0)-(10,0).
  const std::vector<LineCase> cases = {
      {"pick before the cut", {seg(4, -5, 4, 5)}, {2, 0}, {{{4, 0}, {10, 0}}}},
      {"pick after the cut", {seg(4, -5, 4, 5)}, {8, 1}, {{{0, 0}, {4, 0}}}},
      {"pick beyond the end counts as the end", {seg(4, -5, 4, 5)}, {15, 0}, {{{0, 0}, {4, 0}}}},
      {"tangent circle cuts once", {circle(5, 3, 3)}, {2, 0}, {{{5, 0}, {10, 0}}}},
      {"edge touching with its own end", {seg(6, 0, 6, 5)}, {8, 0}, {{{0, 0}, {6, 0}}}},
      {"three cuts, middle pick",
       {seg(2.5, -1, 2.5, 1), seg(5, -1, 5, 1), seg(7.5, -1, 7.5, 1)},
       {6, 0},
       {{{0, 0}, {2.5, 0}}, {{2.5, 0}, {5, 0}}, {{7.5, 0}, {10, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = trim_line({0, 0}, {10, 0}, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      expect_point((*got)[i].start, c.want[i].start);
      expect_point((*got)[i].end, c.want[i].end);
    }
  }
}

TEST(TrimLine, NoCrossing) {
  for (const auto& edges : {std::vector<CutSegment>{}, {seg(20, -5, 20, 5)}, {seg(10, -5, 10, 5)},
                            {seg(0, 1, 10, 1)}, {seg(4, 1, 4, 5)}}) {
    const auto got = trim_line({0, 0}, {10, 0}, {5, 0}, edges);
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error(), TrimError::NoIntersection);
  }
}

struct ArcCase {
  const char* name;
  double start, end;
  std::vector<CutSegment> edges;
  Point2 click;
  std::vector<ArcPiece> want;
};

TEST(TrimArc, CaseTable) {
  const Point2 o{0, 0};
  const std::vector<ArcCase> cases = {
      {"pick on the start side", 0.0, kPi, {seg(0, -10, 0, 10)}, {3, 4}, {{o, 5, kPi / 2, kPi}}},
      {"pick on the end side", 0.0, kPi, {seg(0, -10, 0, 10)}, {-3, 4}, {{o, 5, 0.0, kPi / 2}}},
      {"tangent edge", 0.0, kPi, {seg(-10, 5, 10, 5)}, {-3, 4}, {{o, 5, 0.0, kPi / 2}}},
      // A click off the sweep removes the piece holding the arc's middle.
      {"click off the sweep", 0.0, kPi, {seg(-4, -10, -4, 10)}, {0, -5}, {{o, 5, std::atan2(3.0, -4.0), kPi}}},
      {"arc across angle 0", 3 * kPi / 2, kPi / 2, {seg(-10, 0, 10, 0)}, {3, -4}, {{o, 5, 0.0, kPi / 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = trim_arc(o, 5, c.start, c.end, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      expect_point((*got)[i].center, o);
      EXPECT_NEAR((*got)[i].radius, 5.0, kTol);
      expect_angle((*got)[i].start, c.want[i].start);
      expect_angle((*got)[i].end, c.want[i].end);
    }
  }
  // The circle meets the edge only off the arc.
  const auto none = trim_arc(o, 5, 0.0, kPi, {3, 4}, {seg(-10, -1, 10, -1)});
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error(), TrimError::NoIntersection);
}

TEST(TrimCircle, CaseTable) {
  const Point2 o{0, 0};
  struct Case {
    const char* name;
    std::vector<CutSegment> edges;
    Point2 click;
    std::vector<ArcPiece> want;
  };
  const std::vector<Case> cases = {
      {"one line, pick above", {seg(-10, 0, 10, 0)}, {0, 5}, {{o, 5, kPi, 0.0}}},
      {"one line, pick below", {seg(-10, 0, 10, 0)}, {0, -5}, {{o, 5, 0.0, kPi}}},
      {"two lines, pick in the first quadrant",
       {seg(-10, 0, 10, 0), seg(0, -10, 0, 10)},
       {3, 4},
       {{o, 5, kPi / 2, kPi}, {o, 5, kPi, 3 * kPi / 2}, {o, 5, 3 * kPi / 2, 0.0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = trim_circle(o, 5, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      expect_angle((*got)[i].start, c.want[i].start);
      expect_angle((*got)[i].end, c.want[i].end);
    }
  }
  EXPECT_EQ(trim_circle(o, 5, {0, 5}, {seg(-10, 5, 10, 5)}).error(), TrimError::CircleNeedsTwo);
  EXPECT_EQ(trim_circle(o, 5, {0, 5}, {}).error(), TrimError::CircleNeedsTwo);
  // Two edges through the same point merge to one position.
  EXPECT_EQ(trim_circle(o, 5, {0, 5}, {seg(5, 0, 10, 0), seg(5, 0, 10, 1)}).error(),
            TrimError::CircleNeedsTwoDistinct);
}

TEST(TrimPolyline, CaseTable) {
  const double q = std::tan(kPi / 8);  // bulge of a quarter turn
  struct Case {
    const char* name;
    Verts vertices;
    bool closed;
    std::vector<CutSegment> edges;
    Point2 click;
    std::vector<Verts> want;
  };
  const Verts ell{{0, 0}, {10, 0}, {10, 10}};
  const Verts bowl{{0, 0, 1.0}, {10, 0}, {10, 10}};  // half circle below (0,0)-(10,0), then up
  const std::vector<Case> cases = {
      // On the picked segment the span runs between the cuts on either side of the pick.
      {"single cut on the picked segment removes the picked side", ell, false, {seg(5, -5, 5, 5)}, {2, 0},
       {{{5, 0}, {10, 0}, {10, 10}}}},
      {"two cuts on the picked segment remove the middle", ell, false, {seg(3, -5, 3, 5), seg(7, -5, 7, 5)},
       {5, 0}, {{{0, 0}, {3, 0}}, {{7, 0}, {10, 0}, {10, 10}}}},
      {"the nearest cut of an earlier segment bounds the span", {{0, 0}, {10, 0}, {10, 10}}, false,
       {seg(3, -5, 3, 5), seg(7, -5, 7, 5)}, {10, 5}, {{{0, 0}, {7, 0}}}},
      {"cut before the picked segment removes towards the end", ell, false, {seg(5, -5, 5, 5)}, {10, 5},
       {{{0, 0}, {5, 0}}}},
      {"cut after the picked segment removes towards the start", ell, false, {seg(5, 5, 15, 5)}, {3, 0},
       {{{10, 5}, {10, 10}}}},
      {"span between cuts on two segments", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false, {seg(5, -5, 5, 15)},
       {10, 5}, {{{0, 0}, {5, 0}}, {{5, 10}, {0, 10}}}},
      {"bulged segment keeps its arc", bowl, false, {seg(5, -10, 5, -1)}, {10, 5},
       {{{0, 0, q}, {5, -5}}}},
      {"bulged segment against a tangent circle", bowl, false, {circle(5, -10, 5)}, {10, 5},
       {{{0, 0, q}, {5, -5}}}},
      {"bulged segment against an arc", bowl, false, {CutArc{{5, -10}, 5, 0.0, kPi}}, {10, 5},
       {{{0, 0, q}, {5, -5}}}},
      {"straight segment against a circle", ell, false, {circle(10, 5, 2)}, {10, 5},
       {{{0, 0}, {10, 0}, {10, 3}}, {{10, 7}, {10, 10}}}},
      {"bulged segment trimmed on the picked side", bowl, false, {seg(5, -10, 5, -1)}, {1, -3},
       {{{5, -5, q}, {10, 0}, {10, 10}}}},
      {"closed outline cut once opens there", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, {seg(5, -5, 5, 5)},
       {2, 0}, {{{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}}},
      {"closed outline opens round its first vertex", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true,
       {seg(5, -5, 5, 15)}, {0, 5}, {{{5, 0}, {10, 0}, {10, 10}, {5, 10}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = trim_polyline(c.vertices, c.closed, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) expect_vertices((*got)[i], c.want[i]);
  }
  EXPECT_EQ(trim_polyline(ell, false, {2, 0}, {seg(20, -5, 20, 5)}).error(), TrimError::NoIntersectionOnPolyline);
  // A crossing at a vertex is no cut.
  EXPECT_EQ(trim_polyline(ell, false, {2, 0}, {seg(5, -5, 15, 5)}).error(), TrimError::NoIntersectionOnPolyline);
  EXPECT_EQ(trim_polyline({{0, 0}}, false, {0, 0}, {seg(0, -1, 0, 1)}).error(), TrimError::TooFewVertices);
}

TEST(TrimPolyline, WidthsOfCopiedVerticesSurvive) {
  const Verts v{{0, 0, 0, 1, 2}, {10, 0, 0, 3, 4}, {10, 10}};
  const auto got = trim_polyline(v, false, {10, 8}, {seg(9, 5, 11, 5)});
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 1u);
  const Verts& kept = (*got)[0];
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0].start_width, 1.0);
  EXPECT_EQ(kept[1].end_width, 4.0);
  EXPECT_EQ(kept[2].start_width, 0.0);
}

TEST(EditSpline, ConvertedSamplesTrimAndExtendAsPolyline) {
  entities::Spline sp;
  sp.degree = 1;
  sp.control_points = {{0, 0}, {10, 0}};
  sp.knots = {0, 0, 1, 1};
  sp.properties_mut().layer = "Curves";
  const auto pl = spline_to_polyline(sp, entities::EntityId{9});
  ASSERT_TRUE(pl.has_value());
  EXPECT_FALSE(pl->closed);
  EXPECT_EQ(pl->id(), entities::EntityId{9});
  EXPECT_EQ(pl->properties().layer, "Curves");
  const Verts& v = pl->vertices;
  ASSERT_GE(v.size(), 2u);
  const auto got = trim_polyline(v, false, {8.3, 0}, {seg(4.3, -1, 4.3, 1)});
  ASSERT_TRUE(got.has_value());
  ASSERT_FALSE(got->empty());
  expect_point({got->front().front().x, got->front().front().y}, {0, 0});
  expect_point({got->front().back().x, got->front().back().y}, {4.3, 0});
  EXPECT_TRUE(spline_polyline_vertices({{1, 1}}).empty());
  // Extending the converted spline moves its last sample.
  const auto longer = extend_polyline(v, false, {9, 0}, {seg(12, -1, 12, 1)});
  ASSERT_TRUE(longer.has_value());
  expect_point({longer->back().x, longer->back().y}, {12, 0});
  expect_point({longer->front().x, longer->front().y}, {0, 0});
}

TEST(TrimEllipse, CaseTable) {
  // Centre (0,0), major (10,0), ratio 0.5; the edges cross at sample positions so the cuts are exact.
  struct Case {
    const char* name;
    Point2 major;
    double ratio, start, end;
    std::vector<CutSegment> edges;
    Point2 click;
    std::vector<EllipsePiece> want;
  };
  const Point2 o{0, 0};
  const std::vector<Case> cases = {
      {"full ellipse, pick on the right", {10, 0}, 0.5, 0.0, kTwoPi, {seg(0, -10, 0, 10)}, {10, 0},
       {{o, {10, 0}, 0.5, kPi / 2, 3 * kPi / 2}}},
      {"full ellipse, pick on the left wraps across 0", {10, 0}, 0.5, 0.0, kTwoPi, {seg(0, -10, 0, 10)}, {-10, 0},
       {{o, {10, 0}, 0.5, 3 * kPi / 2, 5 * kPi / 2}}},
      {"elliptical arc, pick near the start", {10, 0}, 0.5, 0.0, kPi, {seg(0, -10, 0, 10)}, {8, 2},
       {{o, {10, 0}, 0.5, kPi / 2, kPi}}},
      {"elliptical arc, pick near the end", {10, 0}, 0.5, 0.0, kPi, {seg(0, -10, 0, 10)}, {-8, 2},
       {{o, {10, 0}, 0.5, 0.0, kPi / 2}}},
      {"elliptical arc, tangent edge", {10, 0}, 0.5, 0.0, kPi, {seg(-10, 5, 10, 5)}, {-8, 2},
       {{o, {10, 0}, 0.5, 0.0, kPi / 2}}},
      // A circle through the samples at pi/4, 3pi/4, 5pi/4 and 7pi/4.
      {"full ellipse against a circle", {10, 0}, 0.5, 0.0, kTwoPi, {circle(0, 0, std::sqrt(62.5))}, {10, 0},
       {{o, {10, 0}, 0.5, kPi / 4, 3 * kPi / 4},
        {o, {10, 0}, 0.5, 3 * kPi / 4, 5 * kPi / 4},
        {o, {10, 0}, 0.5, 5 * kPi / 4, 7 * kPi / 4}}},
      {"elliptical arc against an arc edge", {10, 0}, 0.5, 0.0, kPi, {CutArc{o, std::sqrt(62.5), 0.0, kPi / 2}},
       {-8, 2}, {{o, {10, 0}, 0.5, 0.0, kPi / 4}}},
      // Stored with ratio 2: the pieces come back normalised, a quarter turn behind.
      {"ratio above 1 is normalised", {5, 0}, 2.0, 0.0, kPi, {seg(-10, 0, 10, 0), seg(0, 0, 0, 20)}, {4, 5},
       {{o, {0, 10}, 0.5, 0.0, kPi / 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = trim_ellipse(o, c.major, c.ratio, c.start, c.end, c.click, c.edges);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      expect_point((*got)[i].major_axis, c.want[i].major_axis);
      EXPECT_NEAR((*got)[i].ratio, c.want[i].ratio, kTol);
      EXPECT_NEAR((*got)[i].start, c.want[i].start, kTol);
      EXPECT_NEAR((*got)[i].end, c.want[i].end, kTol);
    }
  }
  EXPECT_EQ(trim_ellipse(o, {10, 0}, 0.5, 0.0, kTwoPi, {0, 5}, {}).error(), TrimError::NoIntersectionOnEllipse);
  EXPECT_EQ(trim_ellipse(o, {10, 0}, 0.5, 0.0, kPi, {0, 5}, {seg(-10, -1, 10, -1)}).error(),
            TrimError::NoIntersectionOnEllipse);
  EXPECT_EQ(trim_ellipse(o, {10, 0}, 0.5, 0.0, kTwoPi, {0, 5}, {seg(-20, 5, 20, 5)}).error(),
            TrimError::FullEllipseNeedsTwo);
}

}  // namespace
}  // namespace orvo::cad::editing
