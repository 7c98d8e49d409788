// The drawing's hatches, block references, tables, leaders and stored-geometry kinds in the world
// mesh, and the viewport background the mesh fades and fills with.
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/face_emitters.hpp>
#include <orvo/ui/viewport/mesh/hatch_mesh.hpp>
#include <orvo/ui/viewport/mesh/instancing.hpp>
#include <orvo/ui/viewport/mesh/model_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>
#include <orvo/ui/viewport/mesh/viewport_background.hpp>

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/theme/theme_palette.hpp>

#include <kit/env.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace orvo::ui::viewport::mesh {
namespace {

using cad::entities::EntityId;
using core::document::Document;
namespace ent = cad::entities;
namespace blk = core::document::block;

struct Segment {
  double x1, y1, x2, y2;
};

// A closed polyline loop through the points.
ent::HatchLoop loop_of(std::vector<kit::Vec2> pts, std::uint32_t flags = 1) {
  ent::HatchLoop l;
  for (const kit::Vec2 p : pts) l.vertices.push_back({p.x, p.y, 0.0});
  l.path_type = flags;
  return l;
}

std::vector<kit::Vec2> square(double lo, double hi) { return {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}; }

class ModelEntities : public ::testing::Test {
 protected:
  void SetUp() override {
    tessellation_context() = TessellationContext{};
    set_viewport_theme({});
  }
  void TearDown() override { set_viewport_theme({}); }
  EntityId add(std::unique_ptr<ent::Entity> e) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  WorldMesh build(BuildOptions options = {}) {
    doc.update_render_cache(core::document::BuildMode::Sequential);
    return build_world_mesh(doc, options);
  }
  // The entity's line pairs in world coordinates.
  static std::vector<Segment> segments_of(const WorldMesh& m, EntityId id) {
    std::vector<Segment> out;
    const auto it = m.entity_index.find(id);
    if (it == m.entity_index.end()) return out;
    const EntityRange& r = m.entity_ranges[it->second];
    for (std::uint32_t i = r.line_first; i + 1 < r.line_first + r.line_count; i += 2) {
      out.push_back({m.lines[i].x + m.origin.x, m.lines[i].y + m.origin.y, m.lines[i + 1].x + m.origin.x,
                     m.lines[i + 1].y + m.origin.y});
    }
    return out;
  }
  static const EntityRange* range_of(const WorldMesh& m, EntityId id) {
    const auto it = m.entity_index.find(id);
    return it == m.entity_index.end() ? nullptr : &m.entity_ranges[it->second];
  }
  void block(std::string name, std::vector<core::document::BlockEntity> entities, bool xref = false) {
    core::document::BlockDefinition def;
    def.name = name;
    def.entities = std::move(entities);
    def.is_xref = xref;
    doc.blocks[name] = std::move(def);
  }
  Document doc{"model"};
};

blk::Line block_line(double x1, double y1, double x2, double y2) {
  blk::Line l;
  l.start = {x1, y1};
  l.end = {x2, y2};
  return l;
}

TEST(HatchMesh, PatternLinesAreClippedToTheRegion) {
  tessellation_context() = TessellationContext{};
  ent::Hatch h(EntityId{1}, "ANSI31");
  h.loops.push_back(loop_of(square(0.5, 10.5)));
  h.pattern_lines.push_back({0.0, {0, 0}, {0, 1}, {}});
  std::vector<WorldLineVertex> lines;
  build_hatch_mesh(h, pack_rgba(1, 2, 3, 255), lines);
  ASSERT_EQ(lines.size(), 20u);  // the lines y = 1 ... 10
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    EXPECT_FLOAT_EQ(lines[i].y, static_cast<float>(i / 2 + 1));
    EXPECT_FLOAT_EQ(std::min(lines[i].x, lines[i + 1].x), 0.5f);
    EXPECT_FLOAT_EQ(std::max(lines[i].x, lines[i + 1].x), 10.5f);
  }
  // An offset along the line direction has no spacing: nothing, not even the crossing family.
  h.pattern_lines[0].offset = {1, 0};
  h.pattern_double = true;
  lines.clear();
  build_hatch_mesh(h, 0, lines);
  EXPECT_TRUE(lines.empty());
}

TEST(HatchFlattening, BulgesEdgesChainingAndDuplicates) {
  tessellation_context() = TessellationContext{};
  // A closed loop of two half circles (bulge 1): the arcs follow the chord tolerance and the
  // repeated vertices are dropped.
  ent::HatchLoop round;
  round.vertices = {{0, 0, 1}, {2, 0, 1}};
  const std::vector<kit::Vec2> circle = flatten_hatch_loop(round);
  const std::uint32_t n = full_circle_segments(4.0);  // radius estimate (|b| + 1) x chord
  EXPECT_EQ(circle.size(), 2u * n);
  for (const kit::Vec2 p : circle) EXPECT_NEAR(std::hypot(p.x - 1, p.y), 1.0, 1e-9);
  // A positive bulge runs counter-clockwise from (0, 0): through the bottom first.
  EXPECT_LT(circle[1].y, 0.0);

  // Edges given out of order and reversed are chained end to nearest end.
  ent::HatchLoop edges;
  edges.edges = {ent::hatch_edge::Line{{0, 0}, {10, 0}}, ent::hatch_edge::Line{{0, 10}, {10, 10}},
                 ent::hatch_edge::Line{{10, 0}, {10, 10}}, ent::hatch_edge::Line{{0, 10}, {0, 0}},
                 ent::hatch_edge::Line{{5, 5}, {5, 5}}};
  EXPECT_EQ(flatten_hatch_loop(edges),
            (std::vector<kit::Vec2>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 5}}));
  // A clockwise arc's angles are mirrored: 0 to 90 runs from 360 down to 270 degrees.
  const auto arc = flatten_hatch_edge(ent::hatch_edge::CircularArc{{0, 0}, 1, 0, 90, false});
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->front().x, 1, 1e-12);
  EXPECT_NEAR(arc->back().y, -1, 1e-12);
  EXPECT_NEAR(arc->back().x, 0, 1e-12);
  EXPECT_LT((*arc)[1].y, 0.0);
  // A cubic spline with a clamped knot vector starts and ends on its end control points.
  ent::hatch_edge::Spline sp;
  sp.degree = 3;
  sp.control_points = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
  sp.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  const auto curve = flatten_hatch_edge(sp);
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve->size(), 33u);
  EXPECT_NEAR(curve->front().x, 0, 1e-9);
  EXPECT_NEAR(curve->back().x, 4, 1e-6);
  EXPECT_NEAR((*curve)[16].y, 1.5, 1e-9);  // the middle of the symmetric curve
  EXPECT_FALSE(flatten_hatch_edge(ent::hatch_edge::EllipticArc{{0, 0}, {0, 0}, 0.5, 0, 90, true}));
}

TEST(HatchMesh, OpenOuterBoundaryKeepsTheLastPieceUnlessSwitchedOff) {
  tessellation_context() = TessellationContext{};
  // A "C" of edges whose ends (10, 2) and (10, 0) do not meet: an open outermost loop.
  ent::Hatch h(EntityId{1}, "BAY");
  ent::HatchLoop c;
  c.path_type = 0x11;
  const std::vector<kit::Vec2> pts{{10, 0}, {0, 0}, {0, 10}, {10, 10}, {10, 8}, {2, 8}, {2, 2}, {10, 2}};
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) c.edges.push_back(ent::hatch_edge::Line{pts[i], pts[i + 1]});
  h.loops.push_back(c);
  h.pattern_lines.push_back({90.0, {0.5, 0}, {-1, 0}, {}});  // vertical lines at x = 0.5, 1.5, ...
  const std::vector<std::vector<kit::Vec2>> polygons{c.to_points()};
  EXPECT_EQ(open_boundary_marks(h, polygons), std::vector<bool>{true});

  const auto count = [&] {
    std::vector<WorldLineVertex> lines;
    build_hatch_mesh(h, 0, lines);
    return lines.size() / 2;
  };
  ::unsetenv("ORVO_HATCH_BAY");
  kit::env::reset_cache_for_tests();
  const std::size_t bay = count();
  ::setenv("ORVO_HATCH_BAY", "0", 1);
  kit::env::reset_cache_for_tests();
  const std::size_t full = count();
  ::unsetenv("ORVO_HATCH_BAY");
  kit::env::reset_cache_for_tests();
  // x = 0.5 and 1.5 cross the back of the C once; x = 2.5 .. 9.5 cross both arms.
  EXPECT_EQ(full, 2u + 2u * 8u);
  EXPECT_EQ(bay, 2u + 8u);

  // A closed loop is never marked.
  ent::HatchLoop closed = loop_of(square(0, 10), 0x11);
  ent::Hatch plain(EntityId{2}, "P");
  plain.loops.push_back(closed);
  EXPECT_EQ(open_boundary_marks(plain, {closed.to_points()}), std::vector<bool>{false});
}

TEST(HatchMesh, GradientShapesAndCentring) {
  struct Case {
    std::string_view name;
    float t, expected;
  };
  const Case cases[] = {{"LINEAR", 0.25f, 0.25f},        {"CYLINDER", 0.5f, 0.5f},       {"INVCYLINDER", 0.0f, 1.0f},
                        {"SPHERICAL", 1.0f, 1.0f},        {"INVSPHERICAL", 0.0f, 1.0f},   {"HEMISPHERICAL", 0.25f, 0.5f},
                        {"INVHEMISPHERICAL", 0.75f, 0.5f}, {"CURVED", 0.5f, 0.5f},        {"INVCURVED", 0.0f, 0.0f},
                        {"UNKNOWN", 0.3f, 0.3f}};
  for (const Case& c : cases) EXPECT_NEAR(gradient_shape(c.name, c.t), c.expected, 1e-6) << c.name;

  tessellation_context() = TessellationContext{};
  ent::HatchGradientFill g;
  g.name = "linear";
  g.color1 = 0x000000FF;  // red
  g.color2 = 0x00FF0000;  // blue
  std::vector<ent::HatchLoop> loops{loop_of(square(0, 10))};
  const auto colour_at = [](const FillPiece& p, float x) {
    for (const FillPieceVertex& v : p.vertices) {
      if (v.x == x) return v.color;
    }
    return PackedColor{0};
  };
  std::vector<FillPiece> fills;
  build_hatch_gradient_fill(loops, g, fills);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(colour_at(fills[0], 0.0f), pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(colour_at(fills[0], 10.0f), pack_rgba(0, 0, 255, 255));
  // Centred above one half: the first colour at both ends.
  g.centered = 0.51;
  fills.clear();
  build_hatch_gradient_fill(loops, g, fills);
  EXPECT_EQ(colour_at(fills[0], 0.0f), pack_rgba(255, 0, 0, 255));
  EXPECT_EQ(colour_at(fills[0], 10.0f), pack_rgba(255, 0, 0, 255));
}

TEST(HatchMesh, NestedLoopsMakeOneHoledPieceSolidAndTwoPiecesAsGradient) {
  tessellation_context() = TessellationContext{};
  ent::Hatch h(EntityId{1}, "SOLID");
  h.loops.push_back(loop_of(square(0, 10)));
  h.loops.push_back(loop_of(square(3, 6), 0));
  h.pattern_lines.push_back({0.0, {0, 0}, {0, 1}, {}});
  std::vector<WorldLineVertex> lines;
  std::vector<FillPiece> fills;
  emit_hatch(h, pack_rgba(9, 9, 9, 255), lines, fills);
  EXPECT_EQ(fills.size(), 1u);
  EXPECT_TRUE(lines.empty());  // a solid hatch ignores its pattern lines
  h.gradient = ent::HatchGradientFill{};
  fills.clear();
  emit_hatch(h, 0, lines, fills);
  EXPECT_EQ(fills.size(), 2u);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ModelEntities, HatchBackgroundGoesUnderThePattern) {
  auto h = std::make_unique<ent::Hatch>(doc.next_entity_id(), "ANSI31");
  h->loops.push_back(loop_of(square(0.5, 10.5)));
  h->pattern_lines.push_back({0.0, {0, 0}, {0, 1}, {}});
  h->background_color = 0xFF204060u;
  h->refresh_bounds();
  const EntityId id = add(std::move(h));
  const WorldMesh m = build();
  const EntityRange* r = range_of(m, id);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->line_count, 20u);
  ASSERT_EQ(m.fill_pieces.size(), 1u);
  EXPECT_EQ(m.fill_pieces[0].vertices[0].color, pack_rgba(0x60, 0x40, 0x20, 255));
  EXPECT_GT(r->fill_count, 0u);
  // Fills are drawn before the entity's lines.
  ASSERT_GE(m.draw_ranges.size(), 2u);
  EXPECT_EQ(m.draw_ranges[0].kind, DrawRangeKind::Fills);
  EXPECT_EQ(m.draw_ranges[1].kind, DrawRangeKind::Lines);
}

// Solids and traces are filled quadrilaterals; a solid whose last two corners meet is a triangle.
TEST_F(ModelEntities, SolidsAndTracesAreFilled) {
  const EntityId quad = add(std::make_unique<ent::Solid>(doc.next_entity_id(), kit::Vec2{0, 0}, kit::Vec2{4, 0},
                                                         kit::Vec2{0, 2}, kit::Vec2{4, 2}));
  const EntityId tri = add(std::make_unique<ent::Trace>(doc.next_entity_id(), kit::Vec2{10, 0}, kit::Vec2{14, 0},
                                                        kit::Vec2{12, 3}, kit::Vec2{12, 3}));
  const WorldMesh m = build();
  for (const EntityId id : {quad, tri}) {
    const EntityRange* r = range_of(m, id);
    ASSERT_NE(r, nullptr);
    EXPECT_GT(r->fill_count, 0u);
  }
  ASSERT_EQ(m.fill_pieces.size(), 2u);
  EXPECT_EQ(m.fill_pieces[0].indices.size(), 6u);
  EXPECT_EQ(m.fill_pieces[1].indices.size(), 3u);
}

TEST_F(ModelEntities, RectanglesDrawTheirFourEdges) {
  const EntityId id = add(std::make_unique<ent::Rectangle>(doc.next_entity_id(), kit::Vec2{2, 1}, kit::Vec2{6, 4}));
  const WorldMesh m = build();
  const std::vector<Segment> s = segments_of(m, id);
  ASSERT_EQ(s.size(), 4u);
  const Segment want[4] = {{2, 1, 6, 1}, {6, 1, 6, 4}, {6, 4, 2, 4}, {2, 4, 2, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s[i].x1, want[i].x1, 1e-5);
    EXPECT_NEAR(s[i].y1, want[i].y1, 1e-5);
    EXPECT_NEAR(s[i].x2, want[i].x2, 1e-5);
    EXPECT_NEAR(s[i].y2, want[i].y2, 1e-5);
  }
}

TEST_F(ModelEntities, BlockReferencesDrawTheirBlockPlacedAndArrayed) {
  block("B", {block_line(0, 0, 1, 0)});
  auto ins = std::make_unique<ent::Insert>(doc.next_entity_id(), "B", 100, 0);
  ins->rotation = 90;
  ins->x_scale = 2;
  const EntityId placed = add(std::move(ins));
  auto arr = std::make_unique<ent::Insert>(doc.next_entity_id(), "B", 0, 50);
  arr->column_count = 3;
  arr->column_spacing = 5;
  arr->row_count = 2;
  arr->row_spacing = 7;
  const EntityId arrayed = add(std::move(arr));
  const EntityId missing = add(std::make_unique<ent::Insert>(doc.next_entity_id(), "NOPE", 0, 0));
  const WorldMesh m = build();

  const std::vector<Segment> s = segments_of(m, placed);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].x1, 100, 1e-4);
  EXPECT_NEAR(s[0].x2, 100, 1e-4);
  EXPECT_NEAR(s[0].y2, 2, 1e-4);
  const std::vector<Segment> a = segments_of(m, arrayed);
  ASSERT_EQ(a.size(), 6u);
  EXPECT_NEAR(a.back().x1, 10, 1e-4);
  EXPECT_NEAR(a.back().y1, 57, 1e-4);
  EXPECT_EQ(range_of(m, missing), nullptr);
}

TEST_F(ModelEntities, InstancingFindsBlocksThatIgnoreTheInheritedColour) {
  blk::Line fixed = block_line(0, 0, 1, 0);
  fixed.color = 3;  // green whatever the reference
  block("Fixed", {fixed});
  block("ByBlock", {block_line(0, 0, 1, 0)});
  auto a = std::make_unique<ent::Insert>(doc.next_entity_id(), "Fixed", 10, 20);
  a->rotation = 90;
  a->x_scale = 2;
  add(std::move(a));
  add(std::make_unique<ent::Insert>(doc.next_entity_id(), "Fixed", 0, 0));
  add(std::make_unique<ent::Insert>(doc.next_entity_id(), "ByBlock", 0, 0));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  WorldMesh m = build_world_mesh_pass(doc, 0.0, {});
  m.instances.clear();
  m.prototypes.clear();
  analyse_block_instancing(doc, m);
  ASSERT_EQ(m.instances.size(), 2u);
  ASSERT_EQ(m.prototypes.size(), 1u);
  EXPECT_EQ(m.prototypes.at("Fixed").size(), 2u);
  const BlockInstance& first = m.instances[0];
  EXPECT_EQ(first.block, "Fixed");
  EXPECT_NEAR(first.m00, 0.0f, 1e-6);
  EXPECT_NEAR(first.m10, 2.0f, 1e-6);
  EXPECT_NEAR(first.m01, -1.0f, 1e-6);
  EXPECT_FLOAT_EQ(first.translation[0] + static_cast<float>(m.origin.x), 10.0f);
}

TEST_F(ModelEntities, ExternalReferenceColoursFadeTowardTheBackground) {
  block("X", {block_line(0, 0, 1, 0)}, /*xref=*/true);
  block("P", {block_line(0, 0, 1, 0)});
  const EntityId xref = add(std::make_unique<ent::Insert>(doc.next_entity_id(), "X", 0, 0));
  const EntityId plain = add(std::make_unique<ent::Insert>(doc.next_entity_id(), "P", 0, 5));
  const WorldMesh m = build();
  const PackedColor faded = m.lines[range_of(m, xref)->line_first].color;
  const PackedColor full = m.lines[range_of(m, plain)->line_first].color;
  EXPECT_NE(faded, full);
  EXPECT_EQ(faded, fade_toward_background(full, viewport_background_color(), 50));
}

TEST_F(ModelEntities, VisibilityStatesAndDynamicRotationsChooseAndTurnEntities) {
  block("D", {block_line(0, 0, 1, 0), block_line(0, 0, 0, 1)});
  core::document::BlockDefinition& def = doc.blocks["D"];
  def.visibility_states.push_back({"Second", {1}});
  EXPECT_EQ(visible_entity_indices(def, std::nullopt), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(visible_entity_indices(def, std::string("Second")), (std::vector<std::size_t>{1}));
  EXPECT_EQ(visible_entity_indices(def, std::string("Other")), (std::vector<std::size_t>{0, 1}));
  def.entity_shown = {false, true};
  EXPECT_EQ(visible_entity_indices(def, std::nullopt), (std::vector<std::size_t>{1}));

  BlockReference ref;
  ref.block = "D";
  ref.rotations.push_back({{0}, {0, 0}, std::numbers::pi / 2});
  BlockTransform t = BlockTransform::of(ref, def);
  t.entity = 0;
  const kit::Vec2 turned = t.apply({1, 0});
  EXPECT_NEAR(turned.x, 0, 1e-12);
  EXPECT_NEAR(turned.y, 1, 1e-12);
  t.entity = 1;
  EXPECT_NEAR(t.apply({1, 0}).x, 1, 1e-12);  // not selected
}

TEST_F(ModelEntities, FullPropertyColoursInsideBlocks) {
  core::document::Layer walls;
  walls.name = "Walls";
  walls.color = {0, 0, 255};
  doc.layers.add(walls);
  const PackedColor inherited = pack_rgba(7, 8, 9, 255);
  BlockColorContext ctx{.xref = false, .background = kDarkCanvasColor, .inherited = inherited, .fade_percent = 50,
                        .doc = &doc};
  ent::EntityProperties props;
  props.layer = "Walls";
  EXPECT_EQ(resolve_properties_color(ctx, props), pack_rgba(0, 0, 255, 255));
  props.color = ent::ColorByBlock{};
  EXPECT_EQ(resolve_properties_color(ctx, props), inherited);
  props.color = ent::ColorRgb{1, 2, 3};
  EXPECT_EQ(resolve_properties_color(ctx, props), pack_rgba(1, 2, 3, 255));
  props.color = ent::ColorIndex{1};
  EXPECT_EQ(resolve_properties_color(ctx, props), pack_rgba(255, 0, 0, 255));
  ctx.xref = true;
  EXPECT_EQ(resolve_properties_color(ctx, props), fade_toward_background(pack_rgba(255, 0, 0, 255), kDarkCanvasColor, 50));
}

TEST_F(ModelEntities, TablesLeadersAndImages) {
  auto table = std::make_unique<ent::Table>(ent::Table::with_size(doc.next_entity_id(), {0, 0}, 2, 2, 10, 5));
  const EntityId grid = add(std::move(table));
  auto leader = std::make_unique<ent::Leader>(doc.next_entity_id(), std::vector<kit::Vec2>{{0, 0}, {10, 0}, {10, 10}});
  leader->arrow_size = 0;
  leader->text_height = 2;
  const EntityId lead = add(std::move(leader));
  auto image = std::make_unique<ent::Image>(doc.next_entity_id(), kit::Vec2{50, 50}, "a.png");
  const EntityId img = add(std::move(image));
  const WorldMesh m = build();

  const ent::Table& t = *ent::entity_cast<ent::Table>(*doc.entity(grid));
  EXPECT_EQ(segments_of(m, grid).size(), t.cell_grid().size());
  EXPECT_FALSE(t.cell_grid().empty());
  // Leader: two segments and a filled arrowhead sized by the text height.
  EXPECT_EQ(segments_of(m, lead).size(), 2u);
  const EntityRange* lr = range_of(m, lead);
  ASSERT_NE(lr, nullptr);
  EXPECT_EQ(lr->fill_count, 3u);
  // Image: four frame edges and both diagonals.
  EXPECT_EQ(segments_of(m, img).size(), 6u);
}

TEST(MeshFaces, PolygonGridsAndPolyfaceRecords) {
  tessellation_context() = TessellationContext{};
  const std::vector<kit::Vec2> grid{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
  ent::PolygonMesh open_mesh(EntityId{1}, 3, 2, grid, false, false);
  std::vector<WorldFaceVertex> faces;
  emit_polygon_mesh_faces(open_mesh, 0, kDefaultMaterial, faces);
  EXPECT_EQ(faces.size(), 4u * 3u);
  // Closing M adds the cell from the last column back to the first (flat here, but not collinear).
  ent::PolygonMesh closed_mesh(EntityId{2}, 3, 2, grid, true, false);
  faces.clear();
  emit_polygon_mesh_faces(closed_mesh, 0, kDefaultMaterial, faces);
  EXPECT_EQ(faces.size(), 6u * 3u);
  // A grid larger than its vertex list draws nothing.
  ent::PolygonMesh short_mesh(EntityId{3}, 3, 2, grid, false, false);
  short_mesh.n_count = 1000000;
  faces.clear();
  emit_polygon_mesh_faces(short_mesh, 0, kDefaultMaterial, faces);
  EXPECT_TRUE(faces.empty());

  ent::PolyfaceMesh pf(EntityId{4}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {{1, -2, 3, 0}, {1, 2, 9}, {1, 2, 4, 3}});
  pf.elevations = {0, 0, 5};
  faces.clear();
  emit_polyface_faces(pf, 0, kDefaultMaterial, faces);
  ASSERT_EQ(faces.size(), 3u * 3u);  // one triangle, a skipped record, two triangles
  EXPECT_FLOAT_EQ(faces[2].z, 5.0f);
  EXPECT_FLOAT_EQ(faces[5].z, 0.0f);  // vertex 4 has no elevation
}

TEST(MeshFaces, SubdivisionMeshesSkipMissingVertices) {
  tessellation_context() = TessellationContext{};
  tarsk::Mesh record;
  for (int i = 0; i < 5; ++i) record.vertices.push_back({static_cast<double>(i % 2), static_cast<double>(i / 2), 1.0});
  record.faces.push_back({{0, 1, 7, 2}});
  const ent::Mesh mesh(EntityId{1}, record);
  std::vector<WorldLineVertex> lines;
  emit_mesh_edges(mesh, 0, lines);
  EXPECT_EQ(lines.size(), 2u * 2u);  // 0-1 and 2-0; the edges through vertex 7 are skipped
  EXPECT_FLOAT_EQ(lines[0].z, 1.0f);
  std::vector<WorldFaceVertex> faces;
  emit_mesh_faces(mesh, 0, kDefaultMaterial, faces);
  EXPECT_EQ(faces.size(), 3u);  // one triangle over 0, 1, 2
}

// A 3D solid draws its tessellation: edges with their heights, triangles in the shaded styles.
TEST(MeshFaces, SolidTessellationEdgesAndFaces) {
  tessellation_context() = TessellationContext{};
  cad::modeling::SolidMesh sm;
  sm.edges.push_back({kit::Vec3{0, 0, 0}, kit::Vec3{1, 0, 2}});
  sm.triangles.push_back({kit::Vec3{0, 0, 0}, kit::Vec3{1, 0, 0}, kit::Vec3{0, 1, 0}});
  const cad::modeling::ModelSolid solid(sm, std::nullopt, nullptr, std::nullopt);
  Document doc{"solid"};
  std::vector<WorldLineVertex> lines;
  std::vector<FillPiece> fills;
  LineweightGroups groups;
  std::vector<WorldFaceVertex> faces;
  ASSERT_TRUE(emit_stored_geometry(doc, solid, 0, EmitTarget{lines, fills, groups, faces, 0, 0}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FLOAT_EQ(lines[1].z, 2.0f);
  EXPECT_TRUE(faces.empty());  // wireframe style
  lines.clear();
  ASSERT_TRUE(emit_stored_geometry(doc, solid, 0, EmitTarget{lines, fills, groups, faces, 3, 0}));
  EXPECT_TRUE(lines.empty());  // realistic: faces only
  EXPECT_EQ(faces.size(), 3u);
}

TEST(PointClouds, DensityStrideCropAndHeight) {
  tessellation_context() = TessellationContext{};
  auto data = std::make_shared<ent::LasPointData>();
  for (int i = 0; i < 5; ++i) data->points.push_back({static_cast<double>(i), 0, 9});
  data->max = {4, 0, 9};
  ent::PointCloud cloud(EntityId{1});
  cloud.data = data;
  cloud.insertion = {100, 50, 3};
  cloud.density = 0.01;  // five points: one shown, the first
  std::vector<WorldLineVertex> pts;
  emit_point_cloud(cloud, pts);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_FLOAT_EQ(pts[0].x, 100.0f);
  EXPECT_FLOAT_EQ(pts[0].z, 3.0f);  // the insertion height, not the points' own
  cloud.density = 1.0;
  cloud.mirrored = true;
  cloud.crop = ent::CropRect{1, -1, 2, 1};  // tested on the unmirrored offsets
  pts.clear();
  emit_point_cloud(cloud, pts);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_FLOAT_EQ(pts[0].x, 99.0f);
  EXPECT_FLOAT_EQ(pts[1].x, 98.0f);
}

TEST(ViewportBackground, ThemeSwitchPicksThePanelColourByTone) {
  set_viewport_theme({});
  EXPECT_EQ(viewport_background_color(), kDarkCanvasColor);
  const theme::Rgba8 soft = theme::theme_palette(theme::ThemeChoice::Blue, false).background;
  const theme::Rgba8 dark = theme::theme_palette(theme::ThemeChoice::Blue, true).background;
  const auto scaled = [](std::uint8_t c, double k) { return static_cast<std::uint8_t>(std::lround(c * k)); };
  EXPECT_EQ(theme_background_color(9),
            pack_rgba(scaled(soft.r, 0.9), scaled(soft.g, 0.9), scaled(soft.b, 0.9), 255));
  EXPECT_EQ(theme_background_color(10),
            pack_rgba(scaled(dark.r, 0.8), scaled(dark.g, 0.8), scaled(dark.b, 0.8), 255));
  // Beyond the last family: family 1.
  const theme::Rgba8 graphite = theme::theme_palette(theme::ThemeChoice::Graphite, false).background;
  EXPECT_EQ(theme_background_color(18),
            pack_rgba(scaled(graphite.r, 0.9), scaled(graphite.g, 0.9), scaled(graphite.b, 0.9), 255));
  set_viewport_theme({true, 10});
  EXPECT_EQ(viewport_background_color(), theme_background_color(10));
  set_viewport_theme({});
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
