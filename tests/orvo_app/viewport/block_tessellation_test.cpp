#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/env.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace orvo::ui::viewport::mesh {
namespace {

namespace blk = core::document::block;
using core::document::BlockDefinition;
using core::document::Document;

constexpr PackedColor kInherited = pack_rgba(10, 20, 30, 255);
constexpr PackedColor kBlack = pack_rgba(0, 0, 0, 255);

class BlockTessellation : public ::testing::Test {
 protected:
  void SetUp() override {
    tessellation_context() = TessellationContext{};
    core::document::Layer walls;
    walls.name = "Walls";
    walls.color = {0, 0, 255};
    doc.layers.add(walls);
  }
  BlockDefinition& block(std::string name, std::vector<core::document::BlockEntity> entities) {
    BlockDefinition def;
    def.name = name;
    def.entities = std::move(entities);
    return doc.blocks[name] = std::move(def);
  }
  std::vector<WorldLineVertex> draw(const BlockReference& ref, LineweightGroups* groups_out = nullptr) {
    std::vector<WorldLineVertex> lines;
    LineweightGroups groups;
    std::vector<FillPiece> fills;
    tessellate_block_insert(ref, doc.blocks.at(ref.block), kInherited, lines, groups, fills, doc, 0, kBlack);
    if (groups_out) *groups_out = std::move(groups);
    return lines;
  }
  Document doc{"blocks"};
};

blk::Line block_line(double x1, double y1, double x2, double y2, std::uint16_t aci = 256, std::string layer = "0") {
  blk::Line l;
  l.start = {x1, y1};
  l.end = {x2, y2};
  l.color = aci;
  l.layer = std::move(layer);
  return l;
}

TEST(ColourFade, TowardTheBackground) {
  const PackedColor red = pack_rgba(255, 0, 0, 77);
  EXPECT_EQ(fade_toward_background(red, kBlack, 0), red);
  EXPECT_EQ(fade_toward_background(pack_rgba(0, 0, 0, 9), pack_rgba(255, 255, 255, 255), 100), pack_rgba(230, 230, 230, 9));
  EXPECT_EQ(fade_toward_background(pack_rgba(255, 0, 0, 255), kBlack, 50), pack_rgba(128, 0, 0, 255));
}

TEST_F(BlockTessellation, ColoursFollowTheReferenceAndTheLayers) {
  BlockColorContext ctx{.xref = false, .background = kBlack, .inherited = kInherited, .fade_percent = 50, .doc = &doc};
  EXPECT_EQ(resolve_block_entity_color(ctx, 256, std::nullopt, "0"), kInherited);
  EXPECT_EQ(resolve_block_entity_color(ctx, 256, std::nullopt, "walls"), pack_rgba(0, 0, 255, 255));
  EXPECT_EQ(resolve_block_entity_color(ctx, 256, std::nullopt, "missing"), kInherited);
  EXPECT_EQ(resolve_block_entity_color(ctx, 0, std::nullopt, "walls"), kInherited);
  EXPECT_EQ(resolve_block_entity_color(ctx, 1, std::nullopt, "walls"), pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(resolve_block_entity_color(ctx, 1, 0x00102030u, "walls"), pack_rgba(0x10, 0x20, 0x30, 255));
  ctx.xref = true;
  EXPECT_EQ(resolve_block_entity_color(ctx, 1, std::nullopt, "walls"), pack_rgba(128, 0, 0, 255));
  EXPECT_EQ(resolve_block_entity_color(ctx, 0, std::nullopt, "walls"), kInherited);  // ByBlock is not faded
}

TEST_F(BlockTessellation, PlacementScalesAndLineweightGroups) {
  blk::Circle c;
  c.center = {0, 0};
  c.radius = 1;
  blk::Line heavy = block_line(0, 0, 1, 0);
  heavy.lineweight = 50;
  block("B", {c, heavy});
  doc.blocks["B"].base_point = {0, 0};
  BlockReference ref{"B", {100, 0}, 2.0, 1.0, 90.0};
  LineweightGroups groups;
  const std::vector<WorldLineVertex> lines = draw(ref, &groups);
  ASSERT_FALSE(lines.empty());
  // A non-uniformly scaled circle stays a circle of radius sqrt((4 + 1) / 2).
  EXPECT_NEAR(std::hypot(lines[0].x - 100.0, lines[0].y), std::sqrt(2.5), 1e-4);
  ASSERT_EQ(groups.count(50), 1u);
  // (1, 0) scaled by 2 and turned by 90 degrees lands at (100, 2).
  EXPECT_NEAR(groups[50][1].x, 100.0, 1e-5);
  EXPECT_NEAR(groups[50][1].y, 2.0, 1e-5);
}

TEST_F(BlockTessellation, SelfReferenceStopsAndCullingSkipsSmallEntities) {
  blk::Insert self;
  self.block_name = "Loop";
  block("Loop", {block_line(0, 0, 1, 0), self});
  // Depth 0 .. 10 draw their line: eleven segments, then recursion ends.
  EXPECT_EQ(draw({"Loop", {0, 0}}).size(), 22u);

  block("Small", {block_line(0, 0, 4, 0), block_line(0, 1, 6, 1)});
  tessellation_context().block_culling_size = 5;
  EXPECT_EQ(draw({"Small", {0, 0}}).size(), 2u);
  tessellation_context().block_culling_size = 0;
  EXPECT_EQ(draw({"Small", {0, 0}}).size(), 4u);
}

TEST_F(BlockTessellation, DimensionBlocksAndLineweightGroupsInTheWorldMesh) {
  blk::Line thin = block_line(0, 0, 10, 0);
  thin.lineweight = 25;
  blk::Line wide = block_line(0, 5, 10, 5);
  wide.lineweight = 50;
  block("*D1", {thin, wide, block_line(0, 10, 10, 10)});
  auto dim = std::make_unique<cad::entities::Dimension>();
  dim->set_id(doc.next_entity_id());
  dim->block_name = "*D1";
  doc.add_entity(std::move(dim));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  WorldMesh m = build_world_mesh(doc, {.show_lineweights = true});
  // The plain line belongs to the dimension; the 0.25 mm group stays a 1-pixel line range and
  // the 0.50 mm group becomes strokes of half width 2.5.
  ASSERT_EQ(m.entity_ranges.size(), 1u);
  EXPECT_EQ(m.entity_ranges[0].line_count, 2u);
  ASSERT_EQ(m.draw_ranges.size(), 3u);
  EXPECT_EQ(m.draw_ranges[1], (DrawRange{DrawRangeKind::GroupLines, 2, 2, 1.0f}));
  EXPECT_EQ(m.draw_ranges[2].kind, DrawRangeKind::Thick);
  EXPECT_EQ(m.draw_ranges[2].first, m.group_thick_start);
  EXPECT_FLOAT_EQ(m.thick[0].width_px, 2.5f);
  m = build_world_mesh(doc, {.show_lineweights = false});
  EXPECT_EQ(m.draw_ranges.back(), (DrawRange{DrawRangeKind::GroupLines, 4, 2, 5.0f}));
}

TEST_F(BlockTessellation, LeadersMultilinesImagesAndSplines) {
  blk::Leader leader;
  leader.vertices = {{0, 0}, {10, 0}, {10, 5}};
  leader.arrow_size = 0;  // a leader without a size gets no arrowhead
  blk::MLeader ml;
  ml.leader_lines = {{{0, 0}, {10, 0}}};  // arrow size 0: 3.5
  blk::MLine mline;
  mline.vertices = {{0, 0}, {10, 0}, {10, 10}};
  mline.element_offsets = {0.5, -0.5};
  blk::Image image;
  image.u_vector = {1, 0};
  image.v_vector = {0, 1};
  image.width_px = 4;
  image.height_px = 3;
  blk::Spline spline;
  spline.degree = 3;
  spline.control_points = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  spline.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  block("L", {leader, ml, mline, image, spline});
  std::vector<WorldLineVertex> lines;
  LineweightGroups groups;
  std::vector<FillPiece> fills;
  tessellate_block_insert({"L", {0, 0}}, doc.blocks.at("L"), kInherited, lines, groups, fills, doc, 0, kBlack);
  ASSERT_EQ(fills.size(), 1u);  // only the multileader's arrowhead
  EXPECT_EQ(fills[0].indices.size(), 3u);
  EXPECT_FLOAT_EQ(fills[0].vertices[1].x, 3.5f);
  // 2 leader segments, 1 multileader segment, 2 x 2 multiline segments, 4 frame edges, then the
  // spline from (0, 0) to (4, 0).
  const std::size_t fixed = 2 * (2 + 1 + 4 + 4);
  ASSERT_GT(lines.size(), fixed + 2);
  EXPECT_NEAR(lines[fixed].x, 0, 1e-6);
  EXPECT_NEAR(lines.back().x, 4, 1e-6);
}

// Meshes draw their wire edges and a shape whose file is missing draws its diamond, all placed.
TEST_F(BlockTessellation, MeshesAndShapesInsideBlocks) {
  cad::entities::PolygonMesh mesh({}, 2, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, false, false);
  const std::size_t edges = mesh.edges.size();
  ASSERT_GT(edges, 0u);
  cad::entities::Shape shape({}, {5, 5}, 2.0, "NO_SUCH_SHAPE");
  block("M", {kit::Box<blk::PolygonMesh>(std::move(mesh)), kit::Box<blk::Shape>(std::move(shape))});
  const std::vector<WorldLineVertex> lines = draw({"M", {100, 0}});
  ASSERT_EQ(lines.size(), 2 * (edges + 4));
  for (std::size_t i = 0; i < 2 * edges; ++i) EXPECT_GE(lines[i].x, 100.0f);
  // The diamond around (105, 5), half-size 1: first edge from its top to its right corner.
  const std::size_t d = 2 * edges;
  EXPECT_FLOAT_EQ(lines[d].x, 105.0f);
  EXPECT_FLOAT_EQ(lines[d].y, 6.0f);
  EXPECT_FLOAT_EQ(lines[d + 1].x, 106.0f);
  EXPECT_FLOAT_EQ(lines[d + 1].y, 5.0f);
}

// Stretch records naming vertices move only those polyline vertices; other points of the entity
// take the frame test.
TEST_F(BlockTessellation, StretchRecordsByVertexAndByFrame) {
  blk::Polyline pl;
  for (double x : {0.0, 2.0, 4.0, 6.0}) pl.vertices.push_back({x, 0, 0, 0, 0});
  block("S", {pl, block_line(0, 1, 6, 1)});
  BlockReference ref{"S", {0, 0}};
  BlockStretch by_vertex;
  by_vertex.entities = {0};
  by_vertex.vertices = {2};
  by_vertex.direction = {1, 0};
  by_vertex.threshold = 100;  // the frame test never passes
  by_vertex.offset = {0, 3};
  BlockStretch frame;
  frame.entities = {1};
  frame.direction = {1, 0};
  frame.threshold = 5;
  frame.offset = {2, 0};
  ref.stretches = {by_vertex, frame};
  const std::vector<WorldLineVertex> lines = draw(ref);
  ASSERT_EQ(lines.size(), 8u);  // three polyline segments, then the line
  EXPECT_FLOAT_EQ(lines[1].y, 0.0f);  // vertex 1
  EXPECT_FLOAT_EQ(lines[3].y, 3.0f);  // vertex 2 moved up
  EXPECT_FLOAT_EQ(lines[5].y, 0.0f);  // vertex 3
  EXPECT_FLOAT_EQ(lines[6].x, 0.0f);  // line start left of the frame
  EXPECT_FLOAT_EQ(lines[7].x, 8.0f);  // line end past x = 5 moved by 2
}

TEST_F(BlockTessellation, CoarseTierDropsSmallBlockContentsOnlyWhenItPays) {
  std::vector<core::document::BlockEntity> detail;
  for (int i = 0; i < 100; ++i) detail.push_back(block_line(i * 0.1, 0, i * 0.1 + 0.01, 0));
  detail.push_back(block_line(0, 0, 10000, 0));
  block("*D2", detail);
  auto dim = std::make_unique<cad::entities::Dimension>();
  dim->set_id(doc.next_entity_id());
  dim->block_name = "*D2";
  dim->ext2 = {10000, 10000};  // extents large enough for a coarse size of about 9.9
  doc.add_entity(std::move(dim));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  ::setenv("ORVO_LOD", "1", 1);
  const WorldMesh m = build_world_mesh(doc, {});
  ::unsetenv("ORVO_LOD");
  ASSERT_GT(m.coarse_size, 0.0);
  ASSERT_EQ(m.coarse_ranges.size(), 1u);
  // The full tier's 101 segments, then the coarse tier's single long one.
  EXPECT_EQ(m.lines.size(), 2u * 101u + 2u);
  EXPECT_EQ(m.coarse_ranges[0].line_first, 202u);
  EXPECT_EQ(m.coarse_ranges[0].line_count, 2u);
  // Without enough savings the coarse pass is dropped.
  block("*D2", {block_line(0, 0, 10000, 0)});
  ::setenv("ORVO_LOD", "1", 1);
  const WorldMesh plain = build_world_mesh(doc, {});
  ::unsetenv("ORVO_LOD");
  EXPECT_EQ(plain.coarse_size, 0.0);
  EXPECT_TRUE(plain.coarse_ranges.empty());
}

TEST(FillTriangulation, PolygonsHolesAndFans) {
  std::vector<FillPiece> pieces;
  const std::vector<kit::Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::vector<kit::Vec2>> hole{{{3, 3}, {7, 3}, {7, 7}, {3, 7}}};
  fill_polygon_with_holes(square, hole, 0xFF, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].vertices.size(), 8u);
  // The triangles cover the ring's area (100 - 16) and nothing of the hole.
  double area = 0.0;
  for (std::size_t t = 0; t + 2 < pieces[0].indices.size(); t += 3) {
    const auto& a = pieces[0].vertices[pieces[0].indices[t]];
    const auto& b = pieces[0].vertices[pieces[0].indices[t + 1]];
    const auto& c = pieces[0].vertices[pieces[0].indices[t + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
  }
  EXPECT_NEAR(area, 84.0, 1e-6);
  pieces.clear();
  fill_polygon(std::vector<kit::Vec2>{{0, 0}, {1, 0}, {0, 1}}, 0xFF, pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0].indices.size(), 3u);
  fill_polygon(std::vector<kit::Vec2>{{0, 0}, {1, 0}}, 0xFF, pieces);  // two points: nothing
  EXPECT_EQ(pieces.size(), 1u);
  fan_fill_polygon(square, 0xFF, pieces);
  EXPECT_EQ(pieces.back().vertices.size(), 5u);
  EXPECT_EQ(pieces.back().indices.size(), 12u);
}

TEST_F(BlockTessellation, WipeoutsFillWithTheBackground) {
  blk::Wipeout wipe;
  wipe.vertices = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  block("W", {wipe});
  std::vector<WorldLineVertex> lines;
  LineweightGroups groups;
  std::vector<FillPiece> fills;
  tessellate_block_insert({"W", {10, 10}}, doc.blocks.at("W"), kInherited, lines, groups, fills, doc, 0,
                          pack_rgba(1, 2, 3, 0));
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].vertices[0].color, pack_rgba(1, 2, 3, 255));
  EXPECT_FLOAT_EQ(fills[0].vertices[2].x, 14.0f);
}

TEST_F(BlockTessellation, ManySelfReferencesStayWithinTheMemberBudget) {
  std::vector<core::document::BlockEntity> members{block_line(0, 0, 1, 0)};
  for (int i = 0; i < 10; ++i) {
    blk::Insert self;
    self.block_name = "X";
    self.position = {static_cast<double>(i), 1};
    members.push_back(self);
  }
  block("X", members);
  BlockReference ref;
  ref.block = "X";
  const std::vector<WorldLineVertex> lines = draw(ref);
  EXPECT_LE(lines.size(), 2 * kBlockMemberBudget);
  EXPECT_GT(lines.size(), 100000u);
  // The next reference starts with a fresh budget.
  EXPECT_EQ(draw(ref).size(), lines.size());
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
