#include <hovik/geom/surface_intersect.hpp>
#include <hovik/tolerance.hpp>

#include <cmath>

namespace hovik::geom {
namespace {

// Component minimum/maximum that keep the number when one side is NaN.
Point3 fmin3(Point3 a, Point3 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
Point3 fmax3(Point3 a, Point3 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }

GridTriangle make_triangle(const GridSample& a, const GridSample& b, const GridSample& c) {
  return {a, b, c, fmin3(fmin3(a.point, b.point), c.point), fmax3(fmax3(a.point, b.point), c.point)};
}

GridSample lerp(const GridSample& p, const GridSample& q, double t) {
  return {p.point + (q.point - p.point) * t, p.u + t * (q.u - p.u), p.v + t * (q.v - p.v)};
}

}  // namespace

std::vector<std::vector<GridSample>> sample_surface_grid(const BSplineSurface& s) {
  const auto [u0, u1] = s.range_u();
  const auto [v0, v1] = s.range_v();
  const double last = static_cast<double>(kGridSamples - 1);
  std::vector<std::vector<GridSample>> rows(kGridSamples);
  for (std::size_t r = 0; r < kGridSamples; ++r) {
    const double v = v0 + static_cast<double>(r) * (v1 - v0) / last;
    for (std::size_t i = 0; i < kGridSamples; ++i) {
      const double u = u0 + static_cast<double>(i) * (u1 - u0) / last;
      rows[r].push_back({s.evaluate(u, v).point, u, v});
    }
  }
  return rows;
}

std::vector<GridTriangle> grid_triangles(std::span<const std::vector<GridSample>> grid, std::size_t row_count) {
  std::vector<GridTriangle> out;
  const std::size_t R = std::min(row_count, grid.size());
  for (std::size_t r = 0; r + 1 < R; ++r) {
    const std::size_t cols = std::min({R, grid[r].size(), grid[r + 1].size()});
    for (std::size_t j = 1; j < cols; ++j) {
      const GridSample& A = grid[r][j - 1];
      const GridSample& B = grid[r][j];
      const GridSample& C = grid[r + 1][j];
      const GridSample& D = grid[r + 1][j - 1];
      out.push_back(make_triangle(A, B, C));
      out.push_back(make_triangle(A, C, D));
    }
  }
  return out;
}

double grid_extent(std::span<const std::vector<GridSample>> grid, std::size_t row_count) {
  Point3 lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
  bool any = false;
  for (std::size_t r = 0; r < std::min(row_count, grid.size()); ++r) {
    for (const GridSample& g : grid[r]) {
      lo = fmin3(lo, g.point);
      hi = fmax3(hi, g.point);
      any = true;
    }
  }
  return any ? (hi - lo).length() : 0.0;
}

std::optional<std::array<GridSample, 2>> triangle_zero_cut(const GridTriangle& t, double d0, double d1, double d2) {
  const GridSample* v[3] = {&t.a, &t.b, &t.c};
  const double d[3] = {d0, d1, d2};
  std::vector<GridSample> found;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (d[i] == 0.0) found.push_back(*v[i]);
    // Both non-zero (NaN counts as non-zero) and exactly one negative.
    if (d[i] != 0.0 && d[j] != 0.0 && ((d[i] < 0.0) != (d[j] < 0.0))) {
      found.push_back(lerp(*v[i], *v[j], d[i] / (d[i] - d[j])));
    }
  }
  if (found.size() != 2 || found[0].point.distance(found[1].point) < kZeroLength) return std::nullopt;
  return std::array<GridSample, 2>{found[0], found[1]};
}

}  // namespace hovik::geom
