#include <orvo/cad/hatch/loop_geometry.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::hatch {
namespace {

namespace he = entities::hatch_edge;
constexpr double kEps = 1e-9;

HatchLoop polyline(std::vector<entities::HatchVertex> v, bool closed = true) {
  HatchLoop l;
  l.vertices = std::move(v);
  l.is_closed = closed;
  return l;
}

TEST(BulgeArc, SeventeenPointsOnTheRightSide) {
  const auto ccw = bulge_arc_points({0, 0}, {2, 0}, 1.0);
  ASSERT_EQ(ccw.size(), 17u);
  EXPECT_NEAR(ccw[8].x, 1, kEps);
  EXPECT_NEAR(ccw[8].y, -1, kEps);  // counter-clockwise from (0,0) to (2,0) dips below
  const auto cw = bulge_arc_points({0, 0}, {2, 0}, -1.0);
  EXPECT_NEAR(cw[8].y, 1, kEps);
  EXPECT_NEAR(cw[16].x, 2, kEps);
  EXPECT_EQ(bulge_arc_points({0, 0}, {2, 0}, 1e-11).size(), 2u);
  EXPECT_EQ(bulge_arc_points({1, 1}, {1, 1}, 1.0).size(), 2u);
}

TEST(LoopToPoints, PolylineBulgesAndClosingPoint) {
  // Closed square whose last vertex bulges back to the first: the half circle's end equals the
  // first vertex and is dropped.
  const auto pts = loop_to_points(polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 1}}));
  EXPECT_EQ(pts.size(), 4u + 16u - 1u);
  // Open loop: the last bulge is ignored.
  EXPECT_EQ(loop_to_points(polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 1}}, false)).size(), 3u);
  // A bulge in the middle leaves its end and the next vertex, nearly equal, in a row.
  const auto mid = loop_to_points(polyline({{0, 0, 1}, {2, 0, 0}, {2, 2, 0}}));
  ASSERT_EQ(mid.size(), 1u + 16u + 2u);
  EXPECT_NEAR(mid[16].x, 2, kEps);
  EXPECT_EQ(mid[17], (Point2{2, 0}));
  // Three points with the last equal to the first are kept (the closing test needs more).
  EXPECT_EQ(loop_to_points(polyline({{0, 0, 0}, {1, 0, 0}, {0, 0, 0}})).size(), 3u);
}

TEST(ChainHatchEdges, OrdersAndTurnsEdges) {
  // A square stored out of order with mixed directions.
  const std::vector<HatchEdge> edges{he::Line{{0, 0}, {10, 0}}, he::Line{{0, 10}, {10, 10}}, he::Line{{10, 10}, {10, 0}},
                                     he::Line{{0, 0}, {0, 10}}};
  const auto chain = chain_hatch_edges(edges);
  ASSERT_EQ(chain.size(), 4u);
  HatchLoop loop;
  loop.edges = edges;
  const auto pts = loop_to_points(loop);
  ASSERT_EQ(pts.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(pts[i].distance(pts[(i + 1) % 4]), 10, kEps) << i;

  // An edge 0.5 % of the size away stops the chain; the rest follows in stored order.
  const std::vector<HatchEdge> gap{he::Line{{0, 0}, {10, 0}}, he::Line{{0, 10}, {0, 0.05}}, he::Line{{10, 0}, {10, 10}}};
  const auto g = chain_hatch_edges(gap);
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[0].edge, &gap[0]);
  EXPECT_EQ(g[1].edge, &gap[2]);
  EXPECT_EQ(g[2].edge, &gap[1]);
  EXPECT_FALSE(g[2].reversed);

  // Equally near ends: attached as stored.
  const std::vector<HatchEdge> tie{he::Line{{0, 0}, {1, 0}}, he::Line{{1, 0}, {1, 0}}};
  EXPECT_FALSE(chain_hatch_edges(tie)[1].reversed);
}

TEST(EdgeSampling, ArcsEllipsesSplines) {
  const auto arc = edge_to_points(he::CircularArc{{0, 0}, 2, 0, 90, true});
  ASSERT_EQ(arc.size(), 9u);  // 90 degrees: 8 segments (the minimum)
  EXPECT_NEAR(arc.back().y, 2, kEps);
  const auto cw = edge_endpoints(he::CircularArc{{0, 0}, 1, 0, 90, false});
  ASSERT_TRUE(cw);
  EXPECT_NEAR(cw->first.y, -1, kEps);  // from 270 to 360
  EXPECT_FALSE(edge_endpoints(he::CircularArc{{0, 0}, 0, 0, 90, true}));
  // A full circle stored 0 to 360 samples as a whole turn.
  EXPECT_EQ(edge_to_points(he::CircularArc{{0, 0}, 1, 0, 360, true}).size(), 33u);

  const auto ell = edge_to_points(he::EllipticArc{{0, 0}, {2, 0}, 0.5, 0, 360, true});
  ASSERT_EQ(ell.size(), 33u);
  EXPECT_NEAR(ell[8].y, 1, kEps);

  he::Spline fit;
  fit.fit_points = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(edge_to_points(fit), fit.fit_points);
  he::Spline cubic;
  cubic.degree = 3;
  for (int i = 0; i < 10; ++i) cubic.control_points.push_back({double(i), double(i % 2)});
  cubic.knots = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7};
  const auto cs = edge_to_points(cubic);
  ASSERT_EQ(cs.size(), 81u);
  EXPECT_NEAR(cs.front().x, 0, kEps);
  EXPECT_NEAR(cs.back().x, 9, kEps);  // clamped: ends on the last control point
  EXPECT_FALSE(eval_bspline_point(3, std::span<const double>(cubic.knots).first(5), cubic.control_points, 0.5));
}

}  // namespace
}  // namespace orvo::cad::hatch
