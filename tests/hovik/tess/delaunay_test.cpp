#include <hovik/tess/delaunay.hpp>
#include <hovik/tess/predicates.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hovik::tess {
namespace {

TEST(Predicates, OrientationIsExactNearACollinearLine) {
  // Points a few ulps off the line y = x: naive evaluation gets many of these signs wrong.
  const kit::Vec2 q{12.0, 12.0}, r{24.0, 24.0};
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const kit::Vec2 p{0.5 + i * 0x1p-53, 0.5 + j * 0x1p-53};
      const double o = orient2d(q, r, p);
      const int expected = (j > i) - (j < i);
      ASSERT_EQ((o > 0.0) - (o < 0.0), expected) << i << "," << j;
    }
  }
}

TEST(Predicates, InCircleDecidesCocircularAndNearlyCocircularPoints) {
  const kit::Vec2 a{1, 0}, b{0, 1}, c{-1, 0};
  EXPECT_EQ(incircle(a, b, c, {0, -1}), 0.0);
  EXPECT_GT(incircle(a, b, c, {0, -1 + 0x1p-52}), 0.0);
  EXPECT_LT(incircle(a, b, c, {0, -1 - 0x1p-52}), 0.0);
  EXPECT_GT(incircle(a, b, c, {0, 0}), 0.0);
  // Large offsets: the filter cannot decide, the exact path must.
  const kit::Vec2 o{1e9, 1e9};
  EXPECT_EQ(incircle(a + o, b + o, c + o, kit::Vec2{0, -1} + o), 0.0);
}

using Edge = std::pair<std::uint32_t, std::uint32_t>;

bool has_edge(const std::vector<std::array<std::uint32_t, 3>>& faces, std::uint32_t a, std::uint32_t b) {
  for (const auto& f : faces) {
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t p = f[static_cast<std::size_t>(k)], q = f[static_cast<std::size_t>((k + 1) % 3)];
      if ((p == a && q == b) || (p == b && q == a)) return true;
    }
  }
  return false;
}

TEST(ConstrainedDelaunay, ConstraintForcesTheNonDelaunayDiagonal) {
  // A flat rhombus: Delaunay picks the short diagonal 1-3; the constraint asks for 0-2.
  const std::vector<kit::Vec2> pts{{0, 0}, {2, -0.3}, {4, 0}, {2, 0.3}};
  const std::vector<Edge> free_edges;
  auto plain = ConstrainedDelaunay::build(pts, free_edges, [](std::size_t) {});
  ASSERT_TRUE(plain);
  EXPECT_TRUE(has_edge(plain->inner_faces(), 1, 3));
  const std::vector<Edge> cons{{0, 2}};
  std::size_t refused = 0;
  auto cdt = ConstrainedDelaunay::build(pts, cons, [&](std::size_t) { ++refused; });
  ASSERT_TRUE(cdt);
  EXPECT_EQ(refused, 0u);
  const auto faces = cdt->inner_faces();
  EXPECT_TRUE(has_edge(faces, 0, 2));
  EXPECT_FALSE(has_edge(faces, 1, 3));
  for (const auto& f : faces) EXPECT_GT(orient2d(pts[f[0]], pts[f[1]], pts[f[2]]), 0.0);
}

TEST(ConstrainedDelaunay, CrossingConstraintIsRefusedAndReported) {
  const std::vector<kit::Vec2> pts{{0, 0}, {1, 1}, {0, 1}, {1, 0}};
  const std::vector<Edge> cons{{0, 1}, {2, 3}};
  std::vector<std::size_t> refused;
  auto cdt = ConstrainedDelaunay::build(pts, cons, [&](std::size_t k) { refused.push_back(k); });
  ASSERT_TRUE(cdt);
  EXPECT_EQ(refused, std::vector<std::size_t>{1});
  EXPECT_TRUE(has_edge(cdt->inner_faces(), 0, 1));
}

TEST(ConstrainedDelaunay, ConstraintThroughAVertexIsSplitThere) {
  const std::vector<kit::Vec2> pts{{0, 0}, {1, 0}, {2, 0}, {1, 1}, {1, -1}};
  const std::vector<Edge> cons{{0, 2}};
  std::size_t refused = 0;
  auto cdt = ConstrainedDelaunay::build(pts, cons, [&](std::size_t) { ++refused; });
  ASSERT_TRUE(cdt);
  EXPECT_EQ(refused, 0u);
  EXPECT_TRUE(has_edge(cdt->inner_faces(), 0, 1));
  EXPECT_TRUE(has_edge(cdt->inner_faces(), 1, 2));
}

TEST(ConstrainedDelaunay, UnusableCoordinatesFailWithTheirName) {
  const std::vector<Edge> none;
  const struct {
    kit::Vec2 p;
    std::string_view name;
  } cases[] = {{{std::nan(""), 0}, "NAN"}, {{1e300, 0}, "TooLarge"}, {{1e-300, 0}, "TooSmall"}};
  for (const auto& c : cases) {
    const std::vector<kit::Vec2> pts{{0, 0}, {1, 0}, c.p};
    auto cdt = ConstrainedDelaunay::build(pts, none, [](std::size_t) {});
    ASSERT_FALSE(cdt);
    EXPECT_EQ(delaunay_error_name(cdt.error()), c.name);
  }
}

TEST(ConstrainedDelaunay, RefinementKeepsConstraintsWholeAndMeetsTheAreaCap) {
  const std::vector<kit::Vec2> pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Edge> cons{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  auto cdt = ConstrainedDelaunay::build(pts, cons, [](std::size_t) {});
  ASSERT_TRUE(cdt);
  ASSERT_TRUE(cdt->refine({.max_radius_edge_ratio = 1.4619022000815438, .max_area = 0.04, .max_added_vertices = 10000}));
  EXPECT_GT(cdt->vertex_count(), 4u);
  for (std::size_t v = 4; v < cdt->vertex_count(); ++v) {
    const kit::Vec2 p = cdt->vertex(v);
    EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1) << p.x << "," << p.y;  // never on a side
  }
  double total = 0.0;
  for (const auto& f : cdt->inner_faces()) {
    const double area = 0.5 * orient2d(cdt->vertex(f[0]), cdt->vertex(f[1]), cdt->vertex(f[2]));
    EXPECT_GT(area, 0.0);
    EXPECT_LE(area, 0.04 + 1e-12);
    total += area;
  }
  EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(ConstrainedDelaunay, RefinementStopsAtTheBudget) {
  const std::vector<kit::Vec2> pts{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const std::vector<Edge> cons{{0, 1}, {1, 2}, {2, 3}, {3, 0}};
  auto cdt = ConstrainedDelaunay::build(pts, cons, [](std::size_t) {});
  ASSERT_TRUE(cdt);
  ASSERT_TRUE(cdt->refine({.max_radius_edge_ratio = 1.46, .max_area = 1e-6, .max_added_vertices = 7}));
  EXPECT_EQ(cdt->vertex_count(), 4u + 7u);
}

}  // namespace
}  // namespace hovik::tess
