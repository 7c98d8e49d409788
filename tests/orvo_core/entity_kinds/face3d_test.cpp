#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/filled_quad_mesh.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

Face3D quad(std::uint8_t flags = 0) { return Face3D(EntityId{1}, {0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, flags); }
Face3D triangle(std::uint8_t flags = 0) { return Face3D(EntityId{1}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 10, 0}, flags); }

std::vector<op::Line> lines_of(const Face3D& f) {
  RecordingPainter rec;
  f.draw(rec, ScreenMap{}, Rgba8{1, 2, 3, 255}, false);
  std::vector<op::Line> out;
  for (const auto& o : rec.ops()) out.push_back(std::get<op::Line>(o));
  return out;
}

TEST(Face3DEntity, DrawsTheVisibleEdges) {
  using V = kit::Vec2f;
  struct Case { Face3D face; std::vector<std::pair<V, V>> edges; };
  const Case cases[] = {
      {quad(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}}},
      {quad(8), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{0, 10}, {0, 0}}}},
      {quad(4), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}}},
      {quad(15), {}},
      {triangle(), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 0}}}},
      {triangle(8), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 0}}}},
      {triangle(4), {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}}},
  };
  for (const Case& c : cases) {
    const auto lines = lines_of(c.face);
    ASSERT_EQ(lines.size(), c.edges.size()) << int(c.face.edge_flags);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].a, c.edges[i].first);
      EXPECT_EQ(lines[i].b, c.edges[i].second);
    }
  }
  // Corners differing only in z make a quadrilateral with a zero-length third edge.
  Face3D almost = triangle();
  almost.corner4.z = 1e-9;
  EXPECT_FALSE(almost.is_triangle());
  EXPECT_EQ(lines_of(almost).size(), 4u);
  RecordingPainter lit;
  quad().draw(lit, ScreenMap{}, Rgba8{1, 2, 3, 255}, true);
  EXPECT_EQ(std::get<op::Line>(lit.ops()[0]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
}

TEST(Face3DEntity, HitsEdgesOnlyWhateverTheirFlags) {
  struct Case { Face3D face; Point2 p; double tol; bool hit; };
  const Case cases[] = {
      {quad(15), {5, 0.5}, 0.5, true},     // a hidden edge still picks
      {quad(), {5, 5}, 1.0, false},        // the interior is not a hit
      {quad(), {10.4, 10.4}, 0.5, false},  // Euclidean: 0.566 away from the corner
      {quad(), {10.3, 10.3}, 0.5, true},
      {triangle(), {5, 5.3}, 0.25, true},  // on the diagonal closing edge (0.212 away)
      {triangle(), {0, 10}, 1.0, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.face.hit_test(c.p, c.tol), c.hit) << c.p.x << "," << c.p.y;
}

TEST(Face3DEntity, SnapsGripsAndTransformsKeepZ) {
  Face3D f = quad();
  const std::vector<SnapPoint> want{{SnapPointKind::Endpoint, 0, 0}, {SnapPointKind::Endpoint, 10, 0},
                                    {SnapPointKind::Endpoint, 10, 10}, {SnapPointKind::Endpoint, 0, 10}};
  EXPECT_EQ(f.snap_points(), want);
  EXPECT_EQ(f.grip_points(), want);
  EXPECT_FALSE(f.move_grip(4, {5, 5}));
  EXPECT_EQ(f.corner1, (kit::Vec3{0, 0, 1}));
  EXPECT_TRUE(f.move_grip(2, {12, 11}));
  EXPECT_EQ(f.corner3, (kit::Vec3{12, 11, 3}));

  f.translate(1, 2);
  EXPECT_EQ(f.corner1, (kit::Vec3{1, 2, 1}));
  f.rotate({1, 2}, std::numbers::pi / 2);
  EXPECT_NEAR(f.corner2.x, 1.0, 1e-12);
  EXPECT_NEAR(f.corner2.y, 12.0, 1e-12);
  EXPECT_EQ(f.corner2.z, 2.0);
  f.scale({1, 2}, 0.5);
  EXPECT_NEAR(f.corner2.y, 7.0, 1e-12);
  const Face3D before = f;
  f.mirror({0, 0}, {5e-6, 0});  // shorter than the mirror threshold
  EXPECT_EQ(f.corner2, before.corner2);
  f.mirror({0, 0}, {1, 0});
  EXPECT_NEAR(f.corner2.y, -7.0, 1e-12);
  EXPECT_EQ(f.corner4.z, 4.0);
  EXPECT_EQ(f.cache_key(), 0u);
  EXPECT_EQ(f.type_name(), "3DFace");
}

TEST(Face3DEntity, BoundsAndWindows) {
  const Face3D f = quad();
  EXPECT_EQ(f.bounds(), (Bounds2D{{0, 0}, {10, 10}}));
  struct Case { Point2 min, max; bool crosses, inside; };
  const Case cases[] = {
      {{0, 0}, {10, 10}, true, true},
      {{10, 10}, {20, 20}, true, false},  // touching counts as crossing
      {{2, 2}, {3, 3}, true, false},      // the box test takes a window in the interior
      {{11, 0}, {20, 20}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.crosses_window(c.min, c.max), c.crosses);
    EXPECT_EQ(f.inside_window(c.min, c.max), c.inside);
  }
}

TEST(FilledQuadMesh, TrianglesAndOrigin) {
  const Rgba8 c{9, 8, 7, 255};
  std::vector<FilledMesh> meshes;
  push_filled_quad_mesh({0, 0}, {1, 0}, {1, 1}, {1, 1 + 1e-7}, c, {0, 0}, meshes);
  push_filled_quad_mesh({0, 0}, {1, 0}, {1, 1}, {0, 1}, c, {0, 0}, meshes);
  push_filled_quad_mesh({1e6 + 0.5, 1e6}, {1e6, 1e6}, {1e6, 1e6 + 1}, {1e6, 1e6 + 1}, c, {1e6, 1e6}, meshes);
  ASSERT_EQ(meshes.size(), 3u);
  EXPECT_EQ(meshes[0].vertices.size(), 3u);
  EXPECT_EQ(meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
  EXPECT_EQ(meshes[1].vertices.size(), 4u);
  EXPECT_EQ(meshes[1].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(meshes[1].vertices[3], (core::paint::MeshVertex{{0, 1}, c}));
  EXPECT_EQ(meshes[2].vertices[0].pos, (kit::Vec2f{0.5f, 0.0f}));
  EXPECT_EQ(meshes[2].texture, core::paint::TextureId{0});
}

}  // namespace
}  // namespace orvo::cad::entities
