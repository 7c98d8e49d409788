#pragma once
// Bounding-volume hierarchy over a flat list of triangles, built once top-down by splitting boxes at
// their middle (leaves of at most 16 triangles, depth at most 32). It answers one question: every
// crossing of a ray with the triangles, as (triangle index, ray parameter t >= 0), unsorted and
// unmerged (a ray through a shared edge reports both triangles). Immutable after construction;
// any number of threads may query it, each with its own hit list.

#include <hovik/geom/frame.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace hovik::spatial {

using geom::Point3;

struct Triangle {
  Point3 p0, p1, p2;
};

struct RayHit {
  std::uint32_t triangle = 0;  // index into the hierarchy's triangle list
  double t = 0.0;              // crossing point = origin + t * direction
};

struct BvhNode {
  std::vector<std::uint32_t> indices;  // non-empty exactly in leaves
  Point3 min, max;                     // tight box of the triangles below
  std::unique_ptr<BvhNode> left, right;
};

inline constexpr std::size_t kBvhLeafSize = 16;
inline constexpr unsigned kBvhMaxDepth = 32;

class Bvh {
 public:
  // Copies the triangles and builds the tree over all of them; an empty list gives a root with no
  // indices and an inverted box, so every query finds nothing.
  static Bvh build(std::span<const Triangle> triangles);
  static BvhNode build_node(std::span<const Triangle> triangles, std::vector<std::uint32_t> indices, unsigned depth);
  // Appends every crossing below `node` (not cleared, not sorted). `direction` need not be unit.
  static void ray_hits(const BvhNode& node, Point3 origin, Point3 direction, std::span<const Triangle> triangles,
                       std::vector<RayHit>& hits);
  // All crossings from the root.
  void ray_hits(Point3 origin, Point3 direction, std::vector<RayHit>& hits) const {
    ray_hits(root_, origin, direction, triangles_, hits);
  }

  const BvhNode& root() const { return root_; }
  std::span<const Triangle> triangles() const { return triangles_; }

 private:
  BvhNode root_;
  std::vector<Triangle> triangles_;
};

// Möller–Trumbore: the ray parameter of the crossing, edges and corners inclusive; none when the
// ray is parallel (|det| <= 1e-12) or the crossing lies behind the origin.
std::optional<double> ray_triangle(Point3 origin, Point3 direction, const Triangle& tri);

}  // namespace hovik::spatial
