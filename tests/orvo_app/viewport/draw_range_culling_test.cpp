// Draw-range culling by mesh chunks: boxes outside the view drop out, neighbouring ranges of one
// kind merge, points thin with the density switch, and many ranges give way to the whole list;
// block references and records whose boxes miss what they draw stay in the views that show them.
#include <orvo/ui/viewport/draw_range_culling.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/paint/view_cube.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace orvo::ui::viewport {
namespace {

using mesh::DrawRange;
using K = mesh::DrawRangeKind;

MeshChunk chunk(double x, std::uint32_t line_first, std::int32_t lines, std::int32_t points = 0) {
  MeshChunk c;
  c.bounds = {x, 0, x + 1, 1};
  c.line_first = line_first;
  c.line_count = lines;
  c.point_first = 1000 + line_first;
  c.point_count = points;
  return c;
}

TEST(DrawRangeCulling, CullsMergesAndThins) {
  const std::vector<MeshChunk> fine{chunk(0, 0, 10), chunk(2, 10, 6), chunk(50, 16, 4), chunk(4, 30, 2, 1500)};
  CullingInput in;
  in.fine = fine;
  in.visible = {-1, -1, 10, 10};
  const DrawRange always{K::Lines, 500, 3, 0.0f};
  in.always = {&always, 1};
  // The chunk at x 50 is out; the first two join into one line range; the fourth does not follow.
  EXPECT_EQ(cull_draw_ranges(in), (std::vector<DrawRange>{{K::Lines, 0, 16, 0}, {K::Lines, 30, 2, 0},
                                                           {K::Points, 1030, 1500, 0}, always}));
  in.point_density = 1;  // thousandths: 1500 points draw one
  EXPECT_EQ(cull_draw_ranges(in)[2].count, 1);
  in.point_density = 1000;
  EXPECT_EQ(cull_draw_ranges(in)[2].count, 1500);

  // Far out, the coarse list serves.
  const std::vector<MeshChunk> coarse{chunk(0, 7000, 5)};
  in.coarse = coarse;
  in.coarse_threshold = 10.0;
  in.zoom = 0.1;
  EXPECT_EQ(cull_draw_ranges(in).front(), (DrawRange{K::Lines, 7000, 5, 0}));
}

TEST(DrawRangeCulling, SixtyFiveRangesGiveTheCompleteList) {
  std::vector<MeshChunk> many;
  for (std::uint32_t i = 0; i < 65; ++i) many.push_back(chunk(0, i * 10, 2));  // gaps: nothing merges
  const std::vector<DrawRange> complete{{K::Lines, 0, 650, 0}};
  const DrawRange always{K::Thick, 0, 6, 0};
  CullingInput in;
  in.visible = {-1, -1, 10, 10};
  in.complete = complete;
  in.always = {&always, 1};
  in.fine = std::span(many).first(64);
  EXPECT_EQ(cull_draw_ranges(in).size(), 65u);  // 64 culled ranges and the always-drawn one
  in.fine = many;
  EXPECT_EQ(cull_draw_ranges(in), complete);
}

TEST(DrawRangeCulling, APlanViewDrawsOnlyTheEntitiesInThePane) {
  core::document::Document doc{"culling"};
  for (int i = 0; i < 3; ++i) {
    doc.add_entity(std::make_unique<cad::entities::Line>(doc.next_entity_id(), i * 1000.0, 0, i * 1000.0 + 10, 10));
  }
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh m = mesh::build_world_mesh(doc, {});
  ASSERT_EQ(m.entity_ranges.size(), 3u);
  core::document::ViewState view;
  paint::set_view_angles(view, -std::numbers::pi / 2, std::numbers::pi / 2);
  view.center = {1005, 5};
  view.zoom = 10.0f;  // 800 x 600 points: 80 x 60 units around the middle line
  const core::paint::RectF pane{{0, 0}, {800, 600}};
  const auto ranges = pane_draw_ranges(m, view, pane);
  ASSERT_TRUE(ranges);
  ASSERT_EQ(ranges->size(), 1u);
  EXPECT_EQ(ranges->front().first, m.entity_ranges[1].line_first);
  EXPECT_EQ(ranges->front().count, static_cast<std::int32_t>(m.entity_ranges[1].line_count));
  // Zoomed out over all three the whole list serves; a 3D view is never culled.
  view.zoom = 0.1f;
  EXPECT_FALSE(pane_draw_ranges(m, view, pane));
  paint::set_view_angles(view, -std::numbers::pi / 4, 0.6);
  EXPECT_FALSE(pane_draw_ranges(m, view, pane));
}

// A block whose contents lie far from its insertion point: a view over the contents keeps the
// reference and drops the line at the origin.
TEST(DrawRangeCulling, ABlockReferenceShowsWhereItsContentsAre) {
  core::document::Document doc{"culling"};
  core::document::BlockDefinition far;
  far.name = "FAR";
  core::document::block::Line l;
  l.start = {1000, 1000};
  l.end = {1010, 1010};
  far.entities = {l};
  doc.blocks["FAR"] = far;
  doc.add_entity(std::make_unique<cad::entities::Line>(doc.next_entity_id(), 0, 0, 1, 1));
  auto ref = std::make_unique<cad::entities::Insert>(doc.next_entity_id(), "FAR", 0, 0);
  const cad::entities::EntityId ref_id = ref->id();
  doc.add_entity(std::move(ref));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const mesh::WorldMesh m = mesh::build_world_mesh(doc, {});
  ASSERT_TRUE(m.entity_index.contains(ref_id));
  const mesh::EntityRange& r = m.entity_ranges[m.entity_index.at(ref_id)];
  ASSERT_GT(r.line_count, 0u);
  core::document::ViewState view;
  paint::set_view_angles(view, -std::numbers::pi / 2, std::numbers::pi / 2);
  view.center = {1005, 1005};
  view.zoom = 10.0f;
  const auto ranges = pane_draw_ranges(m, view, {{0, 0}, {800, 600}}, entity_cull_boxes(m));
  ASSERT_TRUE(ranges);
  const bool drawn = std::any_of(ranges->begin(), ranges->end(), [&](const DrawRange& d) {
    return d.kind == K::Lines && d.first <= r.line_first && d.first + static_cast<std::uint32_t>(d.count) >= r.line_first + r.line_count;
  });
  EXPECT_TRUE(drawn);
  EXPECT_EQ(ranges->size(), 1u);
}

// A record box that misses the entity's vertices (a dimension text past its points, say) is
// widened by them.
TEST(DrawRangeCulling, CullBoxesHoldEveryVertex) {
  mesh::WorldMesh m;
  m.origin = {100, 0};
  m.lines = {{0, 0, 0, 0, 0.5f}, {1, 1, 0, 0, 0.5f}, {-50, 40, 0, 0, 0.5f}, {-49, 41, 0, 0, 0.5f}};
  mesh::EntityRange a;
  a.bounds = {100, 0, 101, 1};
  a.line_first = 0;
  a.line_count = 4;
  m.entity_ranges = {a};
  m.draw_ranges = {{K::Lines, 0, 4, 0}};
  const auto boxes = entity_cull_boxes(m);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (std::array<double, 4>{50, 0, 101, 41}));
  EXPECT_TRUE(entity_cull_boxes(m, 1).empty());
  // A view over (50, 40) alone keeps the range only by the widened box.
  core::document::ViewState view;
  paint::set_view_angles(view, -std::numbers::pi / 2, std::numbers::pi / 2);
  view.center = {50.5, 40.5};
  view.zoom = 100.0f;
  const core::paint::RectF pane{{0, 0}, {200, 200}};
  const auto by_record = pane_draw_ranges(m, view, pane);
  ASSERT_TRUE(by_record);
  EXPECT_TRUE(by_record->empty());
  EXPECT_FALSE(pane_draw_ranges(m, view, pane, boxes));  // everything drawn: no culled list
}

}  // namespace
}  // namespace orvo::ui::viewport
