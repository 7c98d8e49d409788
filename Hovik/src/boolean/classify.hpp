#pragma once
// Point classification against a body by ray parity over its tessellation: the body is meshed
// once, a BVH is built over the triangles, and a point is inside when a ray from it crosses the
// facetted boundary an odd number of times. No tolerance band and no "on boundary" answer; the
// boolean takes a two-of-three vote over kClassifyRays. Immutable after construction; holds no
// reference to the model.

#include <hovik/spatial/bvh.hpp>
#include <hovik/tess/options.hpp>
#include <hovik/topo/model.hpp>

#include <array>
#include <vector>

namespace hovik::boolean {

using geom::Point3;

// The boolean's three fixed ray directions (unit only to about three decimals; only the sign of
// t matters).
inline constexpr std::array<Point3, 3> kClassifyRays{Point3{0.5613, 0.4231, 0.7109}, Point3{0.3134, -0.8421, 0.4377},
                                                     Point3{-0.7213, 0.1934, 0.6642}};

class BodyClassifier {
 public:
  // Tessellates the body with `options` (a stale or empty body classifies everything outside).
  BodyClassifier(const topo::Model& model, topo::BodyHandle body, const tess::TessOptions& options);
  // From a ready mesh: one triangle per complete index triple (a trailing partial triple and
  // out-of-range indices are ignored).
  static BodyClassifier from_mesh(std::span<const Point3> positions, std::span<const std::uint32_t> triangle_indices);

  // True when the ray crosses the boundary an odd number of times (crossings are not merged;
  // one at t = 0 counts).
  bool ray_parity(Point3 origin, Point3 direction) const;
  // Inside when at least two of the three kClassifyRays report odd parity.
  bool inside_by_vote(Point3 point) const;

  std::span<const spatial::Triangle> triangles() const { return bvh_.triangles(); }

 private:
  BodyClassifier() = default;
  spatial::Bvh bvh_;
};

}  // namespace hovik::boolean
