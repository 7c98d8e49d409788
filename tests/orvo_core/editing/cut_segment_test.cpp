#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>

#include "edit_support.hpp"

namespace orvo::cad::editing {
namespace {

using namespace testing;
using entities::EntityId;

TEST(CutSegments, PiecesPerEntityKind) {
  const entities::Polyline open(EntityId{1}, {{0, 0}, {10, 0}, {10, 10}}, false);
  const entities::Polyline closed(EntityId{2}, {{0, 0}, {10, 0}, {10, 10}}, true);
  // A bulged segment whose ends coincide gives nothing; a straight one gives a zero-length line.
  const entities::Polyline folded(EntityId{3}, {{0, 0, 1.0}, {0, 0, 0.0}, {0, 0}}, false);
  const entities::Polyline single(EntityId{4}, {{0, 0}}, false);
  EXPECT_EQ(entity_cut_segments(open).size(), 2u);
  EXPECT_EQ(entity_cut_segments(closed).size(), 3u);
  EXPECT_EQ(entity_cut_segments(folded).size(), 1u);
  EXPECT_TRUE(entity_cut_segments(single).empty());
  EXPECT_EQ(entity_cut_segments(entities::Ellipse(EntityId{5}, {0, 0}, {10, 0}, 0.5, 0.0, kTwoPi)).size(), 64u);
  EXPECT_EQ(entity_cut_segments(entities::Ellipse(EntityId{6}, {0, 0}, {10, 0}, 0.5, 0.0, 1.0)).size(), 64u);
  EXPECT_TRUE(entity_cut_segments(entities::Spline{}).empty());
  EXPECT_EQ(entity_cut_segments(entities::Line(EntityId{7}, 0, 0, 1, 1)).size(), 1u);
}

TEST(CutSegments, BulgedSegmentRunsCounterClockwise) {
  // (0,0) to (10,0) with bulge -1: a clockwise half circle above the chord, centre (5,0).
  const entities::Polyline pl(EntityId{1}, {{0, 0, -1.0}, {10, 0}}, false);
  const auto pieces = entity_cut_segments(pl);
  ASSERT_EQ(pieces.size(), 1u);
  const auto& arc = std::get<CutArc>(pieces[0]);
  expect_point(arc.center, {5, 0});
  EXPECT_NEAR(arc.radius, 5.0, kTol);
  expect_angle(arc.start, 0.0);
  expect_angle(arc.end, kPi);
}

TEST(CutSegments, PositionFunctions) {
  // A line ending exactly on an edge has no cut there; an edge touching the line with its own end does.
  EXPECT_TRUE(line_cut_params({0, 0}, {10, 0}, seg(10, -5, 10, 5)).empty());
  ASSERT_EQ(line_cut_params({0, 0}, {10, 0}, seg(4, 0, 4, 5)).size(), 1u);
  EXPECT_TRUE(line_cut_params({0, 0}, {10, 0}, seg(0, 1, 10, 1)).empty());  // parallel
  EXPECT_TRUE(line_cut_params({0, 0}, {10, 0}, seg(2, 0, 8, 0)).empty());   // collinear
  // Tangent circle: one parameter at the touching point.
  const auto tangent = line_cut_params({0, 0}, {10, 0}, circle(5, 3, 3));
  ASSERT_EQ(tangent.size(), 1u);
  EXPECT_NEAR(tangent[0], 0.5, kTol);
  // A circle crossed twice: angles in the order of the line parameters.
  const auto angles = circle_cut_angles({0, 0}, 5, seg(-10, 0, 10, 0));
  ASSERT_EQ(angles.size(), 2u);
  EXPECT_NEAR(angles[0], kPi, kTol);
  EXPECT_NEAR(angles[1], 0.0, kTol);
  // Only points on the arc count.
  const auto on_arc = arc_cut_angles({0, 0}, 5, 0.0, kPi, seg(-10, 0, 10, 0));
  EXPECT_EQ(on_arc.size(), 2u);
  EXPECT_TRUE(arc_cut_angles({0, 0}, 5, 0.0, kPi, seg(-10, -1, 10, -1)).empty());
}

}  // namespace
}  // namespace orvo::cad::editing
