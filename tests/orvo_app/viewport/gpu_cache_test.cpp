#include <orvo/ui/viewport/mesh/gpu_cache.hpp>

#include <kit/env.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace orvo::ui::viewport::mesh {
namespace {

SharedWorldMesh mesh_with(std::size_t lines) {
  auto m = std::make_shared<WorldMesh>();
  m->lines.resize(lines);
  return m;
}

TEST(WorldMeshCache, KeepsOneMeshPerDocumentForThreeDocuments) {
  WorldMeshCache cache;
  cache.insert(1, 10, mesh_with(1));
  cache.insert(2, 10, mesh_with(2));
  cache.insert(3, 10, mesh_with(3));
  cache.insert(1, 11, mesh_with(4));  // replaces document 1's older mesh, evicts nobody else
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_FALSE(cache.find(1, 10));
  EXPECT_EQ(cache.find(1, 11)->lines.size(), 4u);
  EXPECT_TRUE(cache.find(2, 10));
  cache.insert(4, 10, mesh_with(5));  // a fourth document evicts the oldest (document 2)
  EXPECT_FALSE(cache.find(2, 10));
  EXPECT_TRUE(cache.find(3, 10));
  EXPECT_TRUE(cache.find(4, 10));
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
}

std::vector<WorldLineVertex> grid_lines(int vertical, float x_step, int horizontal, float y_step) {
  std::vector<WorldLineVertex> v;
  for (int i = 0; i < vertical; ++i) {
    v.push_back({x_step * static_cast<float>(i), 0, 0, 0, 0.5f});
    v.push_back({x_step * static_cast<float>(i), 100, 0, 0, 0.5f});
  }
  for (int i = 0; i < horizontal; ++i) {
    v.push_back({0, y_step * static_cast<float>(i), 0, 0, 0.5f});
    v.push_back({100, y_step * static_cast<float>(i), 0, 0, 0.5f});
  }
  return v;
}

TEST(SnapGuard, AxisSpacingOfTheLines) {
  EXPECT_FALSE(axis_pitch({0, 10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(axis_pitch({0, 10, 20, 30, 40, 50, 60, 70}), 10.0f);
  ::setenv("ORVO_HAIRLINE_AA", "0", 1);
  kit::env::reset_cache_for_tests();
  EXPECT_EQ(snap_guard_length(grid_lines(8, 10, 0, 0)), 10.0f);
  EXPECT_EQ(snap_guard_length(grid_lines(8, 10, 8, 5)), 5.0f);
  EXPECT_TRUE(std::isinf(snap_guard_length(grid_lines(7, 10, 0, 0))));
  ::unsetenv("ORVO_HAIRLINE_AA");
  kit::env::reset_cache_for_tests();
  EXPECT_TRUE(std::isinf(snap_guard_length(grid_lines(8, 10, 8, 5))));  // anti-aliased hairlines
}

TEST(UploadWorldMesh, QueuesListsAndCopiesBookkeeping) {
  WorldMesh m;
  m.lines.resize(4);
  FillPiece a;
  a.vertices.resize(4);
  a.indices = {0, 1, 2, 1, 3, 2};
  FillPiece b;
  b.vertices.resize(3);
  b.indices = {0, 1, 2};
  m.fill_pieces = {a, b};
  m.fill_depths = {0.5f};  // one short: the second piece gets 0.95
  m.draw_ranges = {{DrawRangeKind::Lines, 0, 4, 0}, {DrawRangeKind::GroupLines, 4, 2, 3.0f}};
  m.entity_ranges.resize(2);
  m.origin = {1024, 2048};
  InstalledWorldMesh installed;
  WorldMeshFrameData frame;
  upload_world_mesh(installed, frame, m);
  finish_world_vbo_update(installed, frame, 7, 2, 3.5f);
  EXPECT_EQ(installed.entity_ranges.size(), 2u);
  EXPECT_EQ(installed.lineweight_ranges.size(), 1u);
  EXPECT_EQ(installed.uploaded_key, (std::pair<std::uint64_t, std::uint64_t>{7, 2}));
  EXPECT_TRUE(installed.mesh_ready);
  std::optional<PendingUpload> up = frame.take_upload();
  ASSERT_TRUE(up);
  EXPECT_EQ(up->lines.size(), 4u);
  ASSERT_EQ(up->fill_vertices.size(), 7u);
  EXPECT_EQ(up->fill_vertices[4].depth, 0.95f);
  EXPECT_EQ(up->fill_indices[6], 4u);  // second piece raised by the first's 4 vertices
  EXPECT_EQ(up->origin, (kit::Vec2{1024, 2048}));
  EXPECT_FALSE(frame.take_upload());

  WorldMesh paper;
  paper.empty = true;
  upload_world_mesh(installed, frame, paper);
  up = frame.take_upload();
  ASSERT_TRUE(up);
  EXPECT_TRUE(up->lines.empty() && up->fill_vertices.empty() && up->thick.empty() && up->points.empty() &&
              up->faces.empty() && up->draw_ranges.empty());
  EXPECT_TRUE(installed.draw_ranges.empty());
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
