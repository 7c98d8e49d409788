#include <hovik/tess/delaunay.hpp>
#include <hovik/tess/predicates.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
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

// Random points on a coarse lattice (many collinear and cocircular quadruples) with random
// constraints: every triangle is counter-clockwise, the triangles tile the convex hull, no
// triangle edge crosses an accepted constraint, and every other edge is locally Delaunay.
TEST(ConstrainedDelaunay, RandomLatticeInputsKeepTheInvariants) {
  std::mt19937_64 rng(42);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::vector<kit::Vec2> pts;
    const int n = 6 + static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) {
      const kit::Vec2 p{static_cast<double>(rng() % 9), static_cast<double>(rng() % 9)};
      if (std::find(pts.begin(), pts.end(), p) == pts.end()) pts.push_back(p);
    }
    std::vector<Edge> cons;
    for (int k = 0; k < 12; ++k) {
      cons.emplace_back(static_cast<std::uint32_t>(rng() % pts.size()), static_cast<std::uint32_t>(rng() % pts.size()));
    }
    std::vector<bool> refused(cons.size(), false);
    auto cdt = ConstrainedDelaunay::build(pts, cons, [&](std::size_t k) { refused[k] = true; });
    ASSERT_TRUE(cdt);
    if (round % 2 == 1) {
      ASSERT_TRUE(cdt->refine({.max_radius_edge_ratio = 1.4619022000815438, .max_area = 0.5, .max_added_vertices = 200}));
    }
    const auto faces = cdt->inner_faces();
    std::vector<kit::Vec2> verts(cdt->vertex_count());
    for (std::size_t i = 0; i < verts.size(); ++i) verts[i] = cdt->vertex(i);

    // Accepted constraint segments, and whether a segment lies along one of them.
    std::vector<std::pair<kit::Vec2, kit::Vec2>> segs;
    for (std::size_t k = 0; k < cons.size(); ++k) {
      if (!refused[k] && cons[k].first != cons[k].second) segs.push_back({pts[cons[k].first], pts[cons[k].second]});
    }
    const auto on_constraint = [&](kit::Vec2 p, kit::Vec2 q) {
      for (const auto& [a, b] : segs) {
        if (orient2d(a, b, p) == 0.0 && orient2d(a, b, q) == 0.0 && (p - a).dot(p - b) <= 0.0 && (q - a).dot(q - b) <= 0.0) {
          return true;
        }
      }
      return false;
    };
    const auto crosses = [](kit::Vec2 a, kit::Vec2 b, kit::Vec2 c, kit::Vec2 d) {
      const double o1 = orient2d(a, b, c), o2 = orient2d(a, b, d), o3 = orient2d(c, d, a), o4 = orient2d(c, d, b);
      return ((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0));
    };

    double area = 0.0;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> opposite;  // directed edge -> third corner
    for (const auto& f : faces) {
      ASSERT_GT(orient2d(verts[f[0]], verts[f[1]], verts[f[2]]), 0.0);
      area += 0.5 * (verts[f[1]] - verts[f[0]]).cross(verts[f[2]] - verts[f[0]]);
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = f[static_cast<std::size_t>(k)], b = f[static_cast<std::size_t>((k + 1) % 3)];
        opposite[{a, b}] = f[static_cast<std::size_t>((k + 2) % 3)];
        for (const auto& [c, d] : segs) ASSERT_FALSE(crosses(verts[a], verts[b], c, d));
      }
    }
    // Hull area by a monotone chain over the input points.
    std::vector<kit::Vec2> sorted = pts;
    std::sort(sorted.begin(), sorted.end(), [](kit::Vec2 a, kit::Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<kit::Vec2> hull;
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t start = hull.size();
      for (const kit::Vec2 p : sorted) {
        while (hull.size() >= start + 2 && orient2d(hull[hull.size() - 2], hull.back(), p) <= 0.0) hull.pop_back();
        hull.push_back(p);
      }
      hull.pop_back();
      std::reverse(sorted.begin(), sorted.end());
    }
    double hull_area = 0.0;
    for (std::size_t i = 0; i < hull.size(); ++i) hull_area += hull[i].cross(hull[(i + 1) % hull.size()]);
    EXPECT_NEAR(area, 0.5 * hull_area, 1e-9);

    for (const auto& [edge, c] : opposite) {
      const auto it = opposite.find({edge.second, edge.first});
      if (it == opposite.end() || on_constraint(verts[edge.first], verts[edge.second])) continue;
      EXPECT_LE(incircle(verts[edge.first], verts[edge.second], verts[c], verts[it->second]), 0.0);
    }
  }
}

}  // namespace
}  // namespace hovik::tess
