#include <hovik/spatial/bvh.hpp>
#include <hovik/tolerance.hpp>

#include <cmath>
#include <limits>

namespace hovik::spatial {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

double axis_of(Point3 p, int a) { return a == 0 ? p.x : (a == 1 ? p.y : p.z); }

// Slab test widened by a margin relative to the box's coordinates, so flat boxes survive rounding.
bool ray_enters(const BvhNode& n, Point3 o, Point3 inv) {
  double tmin = 0.0, tmax = kInf;
  for (int a = 0; a < 3; ++a) {
    const double lo = axis_of(n.min, a), hi = axis_of(n.max, a);
    const double m = (std::fmax(std::abs(lo), std::abs(hi)) + 1.0) * 1e-9;
    const double t1 = (lo - m - axis_of(o, a)) * axis_of(inv, a);
    const double t2 = (hi + m - axis_of(o, a)) * axis_of(inv, a);
    // fmin/fmax ignore a NaN slab value (0 * inf, or the infinite margin of an empty box).
    const double near = std::fmin(t1, t2), far = std::fmax(t1, t2);
    if (!std::isnan(near)) tmin = std::fmax(tmin, near);
    if (!std::isnan(far)) tmax = std::fmin(tmax, far);
    if (tmin > tmax) return false;
  }
  return true;
}

}  // namespace

std::optional<double> ray_triangle(Point3 o, Point3 v, const Triangle& tri) {
  const Point3 e1 = tri.p1 - tri.p0, e2 = tri.p2 - tri.p0;
  const Point3 p = v.cross(e2);
  const double det = e1.dot(p);
  if (!(std::abs(det) > kZeroLength)) return std::nullopt;
  const Point3 s = o - tri.p0;
  const double u = s.dot(p) / det;
  if (!(u >= 0.0 && u <= 1.0)) return std::nullopt;
  const Point3 q = s.cross(e1);
  const double w = v.dot(q) / det;
  if (!(w >= 0.0) || u + w > 1.0) return std::nullopt;
  const double t = e2.dot(q) / det;
  if (!(t >= 0.0)) return std::nullopt;
  return t;
}

Bvh Bvh::build(std::span<const Triangle> triangles) {
  Bvh b;
  b.triangles_.assign(triangles.begin(), triangles.end());
  std::vector<std::uint32_t> all(b.triangles_.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint32_t>(i);
  b.root_ = build_node(b.triangles_, std::move(all), 0);
  return b;
}

BvhNode Bvh::build_node(std::span<const Triangle> T, std::vector<std::uint32_t> I, unsigned depth) {
  BvhNode node;
  node.min = {kInf, kInf, kInf};
  node.max = {-kInf, -kInf, -kInf};
  for (std::uint32_t i : I) {
    for (const Point3& p : {T[i].p0, T[i].p1, T[i].p2}) {
      node.min = {std::fmin(node.min.x, p.x), std::fmin(node.min.y, p.y), std::fmin(node.min.z, p.z)};
      node.max = {std::fmax(node.max.x, p.x), std::fmax(node.max.y, p.y), std::fmax(node.max.z, p.z)};
    }
  }
  if (I.size() <= kBvhLeafSize || depth >= kBvhMaxDepth) {
    node.indices = std::move(I);
    return node;
  }
  const Point3 e = node.max - node.min;
  const int axis = (e.x >= e.y && e.x >= e.z) ? 0 : (e.y >= e.z ? 1 : 2);
  const double split = (axis_of(node.min, axis) + axis_of(node.max, axis)) * 0.5;
  std::vector<std::uint32_t> left, right;
  for (std::uint32_t i : I) {
    const double c = axis_of((T[i].p0 + T[i].p1 + T[i].p2) / 3.0, axis);
    if (c <= split) {
      left.push_back(i);
    } else {
      right.push_back(i);  // NaN centroids go right
    }
  }
  // Both sides non-empty, so every split makes progress even when all centroids coincide.
  if (right.empty()) {
    right.push_back(left.back());
    left.pop_back();
  } else if (left.empty()) {
    left.push_back(right.front());
    right.erase(right.begin());
  }
  node.left = std::make_unique<BvhNode>(build_node(T, std::move(left), depth + 1));
  node.right = std::make_unique<BvhNode>(build_node(T, std::move(right), depth + 1));
  return node;
}

void Bvh::ray_hits(const BvhNode& node, Point3 origin, Point3 direction, std::span<const Triangle> triangles,
                   std::vector<RayHit>& hits) {
  const Point3 inv{1.0 / direction.x, 1.0 / direction.y, 1.0 / direction.z};
  // Explicit stack: left before right, depth-first, as the recursive form would visit.
  std::vector<const BvhNode*> stack{&node};
  while (!stack.empty()) {
    const BvhNode* n = stack.back();
    stack.pop_back();
    if (!ray_enters(*n, origin, inv)) continue;
    if (!n->indices.empty()) {
      for (std::uint32_t i : n->indices) {
        if (i >= triangles.size()) continue;
        if (auto t = ray_triangle(origin, direction, triangles[i])) hits.push_back({i, *t});
      }
      continue;
    }
    if (n->right) stack.push_back(n->right.get());
    if (n->left) stack.push_back(n->left.get());
  }
}

}  // namespace hovik::spatial
