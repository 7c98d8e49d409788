#include <orvo/cad/hatch/boundary_rings.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::hatch {
namespace {

namespace he = entities::hatch_edge;

HatchLoop rect_polyline(double x0, double y0, double x1, double y1) {
  HatchLoop l;
  l.vertices = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
  return l;
}

HatchLoop edge_loop(std::vector<HatchEdge> e, std::uint32_t path_type = 0) {
  HatchLoop l;
  l.edges = std::move(e);
  l.path_type = path_type;
  return l;
}

TEST(BoundaryRings, PolylineLoopsAreRingsInOrder) {
  const std::vector<HatchLoop> loops{rect_polyline(0, 0, 10, 10), rect_polyline(2, 2, 4, 4)};
  const auto rings = boundary_rings(loops, {});
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_EQ(rings[1].loop_index, 1u);
  EXPECT_EQ(rings[1].points.size(), 4u);
}

TEST(BoundaryRings, HalvesInTwoLoopsJoinIntoOneRing) {
  const std::vector<HatchLoop> loops{
      edge_loop({he::Line{{0, 0}, {10, 0}}, he::Line{{10, 0}, {10, 5}}}),
      edge_loop({he::Line{{10, 5}, {0, 5}}, he::Line{{0, 5}, {0, 0}}}, 1),
  };
  const auto rings = boundary_rings(loops, {});
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0].points.size(), 4u);
  EXPECT_EQ(rings[0].loop_index, 1u);  // the external loop wins the equal hit counts
  EXPECT_NEAR(std::abs(signed_area(rings[0].points)), 50, 1e-9);
}

TEST(BoundaryRings, GapIsBridgedOnlyWithASecondLoop) {
  // A 1 % gap between the second and third edge of a square.
  const HatchLoop gapped = edge_loop({he::Line{{0, 0}, {100, 0}}, he::Line{{100, 0}, {100, 100}},
                                      he::Line{{99, 100}, {0, 100}}, he::Line{{0, 100}, {0, 0}}});
  const std::vector<HatchLoop> two{gapped, rect_polyline(40, 40, 60, 60)};
  const auto bridged = boundary_rings(two, {});
  ASSERT_EQ(bridged.size(), 2u);
  EXPECT_EQ(bridged[1].points.size(), 5u);  // the gap's two ends both stay
  EXPECT_NEAR(std::abs(signed_area(bridged[1].points)), 100 * 100, 1e-6);

  // Alone, no bridging: the chains stop at the gap and give two triangles, which cover less than
  // the plain outline, so the plain outline is the result.
  const std::vector<HatchLoop> one{gapped};
  const auto alone = boundary_rings(one, {});
  ASSERT_EQ(alone.size(), 1u);
  EXPECT_EQ(alone[0].points.size(), 5u);
  EXPECT_NEAR(std::abs(signed_area(alone[0].points)), 100 * 100, 1e-6);
}

TEST(BoundaryRings, SeedsPickOneSideOfAStrayLine) {
  const HatchLoop stray = edge_loop({he::Line{{5, 0}, {5, 10}}});
  const std::vector<HatchLoop> loops{rect_polyline(0, 0, 10, 10), stray};
  const std::vector<Point2> left{{2, 5}};
  const auto split = boundary_rings(loops, left);
  ASSERT_EQ(split.size(), 1u);
  EXPECT_NEAR(std::abs(signed_area(split[0].points)), 50, 1e-9);
  EXPECT_TRUE(point_in_ring({2, 5}, split[0].points));
  EXPECT_FALSE(point_in_ring({8, 5}, split[0].points));
  EXPECT_EQ(split[0].loop_index, 0u);

  const std::vector<Point2> both{{2, 5}, {8, 5}};
  for (const auto& seeds : {std::vector<Point2>{}, both}) {
    const auto whole = boundary_rings(loops, seeds);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(std::abs(signed_area(whole[0].points)), 100, 1e-9);
  }
}

TEST(BoundaryRings, CopiesOfEdgesInTwoLoopsStayTwoRings) {
  const std::vector<HatchEdge> tri{he::Line{{0, 0}, {4, 0}}, he::Line{{4, 0}, {0, 4}}, he::Line{{0, 4}, {0, 0}}};
  const std::vector<HatchLoop> loops{edge_loop(tri), edge_loop(tri)};
  EXPECT_EQ(boundary_rings(loops, {}).size(), 2u);
}

TEST(RingHelpers, ProjectionInsidenessAndPaths) {
  const std::vector<Point2> sq{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const auto p = nearest_point_on_ring(sq, {2, -1});
  EXPECT_EQ(p.segment, 0u);
  EXPECT_DOUBLE_EQ(p.parameter, 0.5);
  EXPECT_DOUBLE_EQ(p.distance, 1);
  const auto corner = nearest_point_on_ring(sq, {5, -1});  // tie between segments 0 and 1
  EXPECT_EQ(corner.segment, 0u);
  EXPECT_TRUE(point_in_ring({1, 1}, sq));
  EXPECT_FALSE(point_in_ring({5, 1}, sq));
  EXPECT_FALSE(point_in_ring({1, 1}, {}));
  const auto path = ring_path_between(sq, 0, 2, {2, 0}, {2, 4});
  EXPECT_EQ(path, (std::vector<Point2>{{2, 0}, {4, 0}, {4, 4}, {2, 4}}));
  EXPECT_EQ(ring_path_between(sq, 1, 1, {4, 1}, {4, 2}).size(), 6u);  // once around
}

}  // namespace
}  // namespace orvo::cad::hatch
