#include <hovik/geom/surface_intersect.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace hovik::geom {
namespace {

BSplineSurface flat_patch() {
  return *BSplineSurface::make(1, 1, 2, 2, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}}, {0, 0, 1, 1}, {0, 0, 1, 1},
                               std::nullopt);
}

TEST(SurfaceGrid, SamplesTrianglesAndExtent) {
  const auto grid = sample_surface_grid(flat_patch());
  ASSERT_EQ(grid.size(), 25u);
  EXPECT_EQ(grid[0][1].u, 1.0 / 24);
  EXPECT_EQ(grid[1][0].v, 1.0 / 24);
  EXPECT_EQ(grid[24][24].u, 1.0);
  EXPECT_EQ(grid[24][24].v, 1.0);
  const auto tris = grid_triangles(grid, 25);
  EXPECT_EQ(tris.size(), 1152u);
  EXPECT_EQ(tris[0].b.u, grid[0][1].u);
  EXPECT_EQ(tris[1].c.point, grid[1][0].point);
  EXPECT_NEAR(grid_extent(grid, 25), std::sqrt(2.0), 1e-15);
  std::vector<std::vector<GridSample>> cube{{{{0, 0, 0}, 0, 0}, {{1, 1, 1}, 1, 0}}};
  EXPECT_NEAR(grid_extent(cube, 1), std::sqrt(3.0), 1e-15);
}

TEST(TriangleZeroCut, Table) {
  const GridTriangle t{{{0, 0, 0}, 0, 0}, {{2, 0, 0}, 1, 0}, {{0, 2, 0}, 0, 1}, {0, 0, 0}, {2, 2, 0}};
  const auto a = triangle_zero_cut(t, 1, -1, 1);
  ASSERT_TRUE(a);
  EXPECT_EQ((*a)[0].point, (Point3{1, 0, 0}));
  EXPECT_EQ((*a)[1].point, (Point3{1, 1, 0}));
  EXPECT_EQ((*a)[1].u, 0.5);
  const auto b = triangle_zero_cut(t, 0, 1, -1);
  ASSERT_TRUE(b);
  EXPECT_EQ((*b)[0].point, (Point3{0, 0, 0}));
  EXPECT_EQ((*b)[1].point, (Point3{1, 1, 0}));
  const auto c = triangle_zero_cut(t, 0, 0, 1);
  ASSERT_TRUE(c);
  EXPECT_EQ((*c)[1].point, (Point3{2, 0, 0}));
  EXPECT_FALSE(triangle_zero_cut(t, 0, 1, 1));
  EXPECT_FALSE(triangle_zero_cut(t, 1, 2, 3));
  EXPECT_FALSE(triangle_zero_cut(t, 0, 0, 0));
}

}  // namespace
}  // namespace hovik::geom
