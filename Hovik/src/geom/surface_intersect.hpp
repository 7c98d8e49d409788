#pragma once
// Coarse mesh-based intersection of two B-spline surfaces: each is sampled on a fixed 25 x 25
// parameter grid, split into triangles carrying (u, v) and a bounding box, and a caller cuts
// overlapping triangle pairs with each other's plane (triangle_zero_cut) to get polylines with
// (u, v) on both surfaces. The kernel's booleans use the marching intersection instead.

#include <hovik/geom/nurbs.hpp>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace hovik::geom {

inline constexpr std::size_t kGridSamples = 25;

struct GridSample {
  Point3 point;
  double u = 0.0;
  double v = 0.0;
};

struct GridTriangle {
  GridSample a, b, c;
  Point3 box_min;
  Point3 box_max;
};

// 25 rows of increasing v, each of 25 samples of increasing u, spanning the valid range exactly.
std::vector<std::vector<GridSample>> sample_surface_grid(const BSplineSurface& surface);
// Per cell (A = (r, j-1), B = (r, j), C = (r+1, j), D = (r+1, j-1)): (A, B, C) then (A, C, D).
// Rows are assumed to hold `row_count` samples each.
std::vector<GridTriangle> grid_triangles(std::span<const std::vector<GridSample>> grid, std::size_t row_count);
// Diagonal of the bounding box of all samples. Requires a non-empty grid.
double grid_extent(std::span<const std::vector<GridSample>> grid, std::size_t row_count);
// The zero crossing of a linear function with vertex values d0, d1, d2 over the triangle: a segment
// when exactly two points (vertices at exactly 0, edge crossings) are found at least 1e-12 apart.
std::optional<std::array<GridSample, 2>> triangle_zero_cut(const GridTriangle& t, double d0, double d1, double d2);

}  // namespace hovik::geom
