#include <hovik/spatial/bvh.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace hovik::spatial {
namespace {

std::vector<Triangle> grid(int n) {
  std::vector<Triangle> out;
  for (int i = 0; i < n; ++i) {
    const double x = i;
    out.push_back({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}});
  }
  return out;
}

int depth_of(const BvhNode& n) {
  if (!n.left) return 0;
  return 1 + std::max(depth_of(*n.left), n.right ? depth_of(*n.right) : 0);
}

void collect(const BvhNode& n, std::vector<std::uint32_t>& out) {
  out.insert(out.end(), n.indices.begin(), n.indices.end());
  if (n.left) collect(*n.left, out);
  if (n.right) collect(*n.right, out);
}

TEST(Bvh, EmptyAndLeafSizes) {
  const Bvh empty = Bvh::build({});
  std::vector<RayHit> hits;
  empty.ray_hits({0, 0, -1}, {0, 0, 1}, hits);
  EXPECT_TRUE(hits.empty());
  EXPECT_TRUE(empty.root().indices.empty());

  const Bvh sixteen = Bvh::build(grid(16));
  EXPECT_EQ(sixteen.root().indices.size(), 16u);
  EXPECT_FALSE(sixteen.root().left);
  const Bvh seventeen = Bvh::build(grid(17));
  EXPECT_TRUE(seventeen.root().indices.empty());
  EXPECT_TRUE(seventeen.root().left && seventeen.root().right);
  std::vector<std::uint32_t> all;
  collect(seventeen.root(), all);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all.size(), 17u);
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

TEST(Bvh, CoincidentCentroidsMakeAChainCappedAtDepth32) {
  const std::vector<Triangle> same(100, Triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const Bvh b = Bvh::build(same);
  EXPECT_EQ(depth_of(b.root()), 32);
  const BvhNode* n = &b.root();
  while (n->left) n = n->left.get();
  EXPECT_EQ(n->indices.size(), 68u);
  std::vector<RayHit> hits;
  b.ray_hits({0.2, 0.2, 1}, {0, 0, -1}, hits);
  EXPECT_EQ(hits.size(), 100u);
}

TEST(Bvh, FlatBoxZeroDirectionComponentsAndEdges) {
  const Bvh b = Bvh::build(grid(40));  // all in the plane z = 0
  std::vector<RayHit> hits;
  b.ray_hits({10.25, 0.25, 3}, {0, 0, -1}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].triangle, 10u);
  EXPECT_DOUBLE_EQ(hits[0].t, 3);
  hits.clear();
  b.ray_hits({100, 0.25, 3}, {0, 0, -1}, hits);
  EXPECT_TRUE(hits.empty());
  // Shared edge: triangles 10 and 11 meet at x = 11 only at a corner (11, 0); use a square instead.
  const std::vector<Triangle> square{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
  const Bvh sq = Bvh::build(square);
  hits.clear();
  sq.ray_hits({0.5, 0.5, 1}, {0, 0, -1}, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].t, hits[1].t);
  // In-plane ray: parallel, no hit; origin on the triangle: t = 0; behind: nothing.
  hits.clear();
  sq.ray_hits({-1, 0.5, 0}, {1, 0, 0}, hits);
  EXPECT_TRUE(hits.empty());
  hits.clear();
  sq.ray_hits({0.7, 0.2, 0}, {0, 0, 1}, hits);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].t, 0);
  hits.clear();
  sq.ray_hits({0.7, 0.2, 1}, {0, 0, 1}, hits);
  EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace hovik::spatial
