#pragma once
// Checks shared by the triangulation tests: a triangulation of a polygon with holes is valid
// when every triangle is counter-clockwise with positive area, the areas add up to the
// polygon's area, and every polygon side is an edge of some triangle.

#include <hovik/tess/face_tess.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <utility>
#include <vector>

namespace hovik::tess::testing {

inline double loop_area(const UvLoop& loop) {
  // Relative to the first point: far from the origin the plain shoelace sum cancels badly.
  double s = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const kit::Vec2 p = loop[i] - loop[0], q = loop[(i + 1) % loop.size()] - loop[0];
    s += p.x * q.y - q.x * p.y;
  }
  return 0.5 * s;
}

inline double tri_area(std::span<const kit::Vec2> pts, const TriangleIndices& t) {
  return 0.5 * (pts[t[1]] - pts[t[0]]).cross(pts[t[2]] - pts[t[0]]);
}

// Region area: |outer| minus each |hole|.
inline double region_area(std::span<const UvLoop> loops) {
  double a = 0.0;
  for (std::size_t l = 0; l < loops.size(); ++l) a += (l == 0 ? 1.0 : -1.0) * std::fabs(loop_area(loops[l]));
  return a;
}

// Every side of every loop (between distinct points) must be covered by triangle edges: either
// directly, or split at vertices lying on it (refinement never splits sides, but collinear
// input points do).
inline ::testing::AssertionResult valid_triangulation(std::span<const kit::Vec2> pts,
                                                      std::span<const TriangleIndices> tris,
                                                      std::span<const UvLoop> loops, double area_tol = 1e-9) {
  double sum = 0.0;
  std::set<std::pair<kit::Vec2, kit::Vec2>, bool (*)(const std::pair<kit::Vec2, kit::Vec2>&,
                                                     const std::pair<kit::Vec2, kit::Vec2>&)>
      edges([](const auto& a, const auto& b) {
        return std::tie(a.first.x, a.first.y, a.second.x, a.second.y) <
               std::tie(b.first.x, b.first.y, b.second.x, b.second.y);
      });
  for (const TriangleIndices& t : tris) {
    for (std::uint32_t i : t) {
      if (i >= pts.size()) return ::testing::AssertionFailure() << "index " << i << " out of range";
    }
    const double a = tri_area(pts, t);
    if (!(a > 0.0)) return ::testing::AssertionFailure() << "triangle " << t[0] << "," << t[1] << "," << t[2] << " area " << a;
    sum += a;
    for (int k = 0; k < 3; ++k) {
      kit::Vec2 p = pts[t[static_cast<std::size_t>(k)]], q = pts[t[static_cast<std::size_t>((k + 1) % 3)]];
      edges.insert({p, q});
      edges.insert({q, p});
    }
  }
  const double expected = region_area(loops);
  if (std::fabs(sum - expected) > area_tol * std::max(1.0, std::fabs(expected))) {
    return ::testing::AssertionFailure() << "area " << sum << " expected " << expected;
  }
  // Loop points closer than the merge distance stand at their first occurrence.
  std::vector<kit::Vec2> seen;
  const auto snap = [&](kit::Vec2 p) {
    for (const kit::Vec2 s : seen) {
      if (std::fabs(s.x - p.x) < 1e-9 && std::fabs(s.y - p.y) < 1e-9) return s;
    }
    seen.push_back(p);
    return p;
  };
  for (const UvLoop& loop : loops) {
    for (const kit::Vec2 p : loop) snap(p);
  }
  for (const UvLoop& loop : loops) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      const kit::Vec2 p = snap(loop[i]), q = snap(loop[(i + 1) % loop.size()]);
      if ((std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9) || edges.count({p, q}) != 0) continue;
      // Split side: walk from p along collinear triangle edges towards q.
      bool found = false;
      for (const auto& e : edges) {
        if (!(e.first == p)) continue;
        const kit::Vec2 d = e.second - p, pq = q - p;
        if (std::fabs(d.cross(pq)) <= 1e-12 * pq.length_squared() && d.dot(pq) > 0.0) found = true;
      }
      if (!found) return ::testing::AssertionFailure() << "side (" << p.x << "," << p.y << ")-(" << q.x << "," << q.y << ") missing";
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace hovik::tess::testing
