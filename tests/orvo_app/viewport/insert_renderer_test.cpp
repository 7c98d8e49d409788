// Block references painted through a recording painter: placement, ByBlock and layer colours,
// nesting with its depth limit (self-references included), arrays, hidden layers, attributes;
// and the screen-space entity pass that draws them with the texts.
#include <orvo/ui/app/renderers/grip_rendering.hpp>
#include <orvo/ui/viewport/blocks/block_style.hpp>
#include <orvo/ui/viewport/blocks/insert_renderer.hpp>
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::blocks {
namespace {

namespace blk = core::document::block;
namespace op = core::paint::op;
using cad::entities::EntityId;
using core::paint::RecordingPainter;

blk::Line block_line(double x1, double y1, double x2, double y2, std::uint16_t aci = 0, std::string layer = "0") {
  blk::Line l;
  l.start = {x1, y1};
  l.end = {x2, y2};
  l.color = aci;
  l.layer = std::move(layer);
  return l;
}

blk::Insert nested(std::string name, double x, double y, std::uint16_t aci = 0) {
  blk::Insert i;
  i.block_name = std::move(name);
  i.position = {x, y};
  i.color = aci;
  return i;
}

class InsertRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    view.azimuth = -std::numbers::pi / 2;
    view.elevation = std::numbers::pi / 2;
    view.zoom = 1.0f;
    ctx.document = &doc;
    ctx.view = &view;
    ctx.centre = {0, 0};
    core::document::Layer walls;
    walls.name = "Walls";
    walls.color = {0, 0, 255};
    doc.layers.add(walls);
  }
  void block(std::string name, std::vector<core::document::BlockEntity> entities) {
    core::document::BlockDefinition def;
    def.name = name;
    def.entities = std::move(entities);
    doc.blocks[name] = std::move(def);
  }
  std::vector<op::Line> draw(const cad::entities::Insert& insert, bool selected = false) {
    painter.clear();
    draw_insert(painter, insert, doc.blocks.at(insert.block_name), kByBlock, ctx, 0, selected);
    std::vector<op::Line> out;
    for (const core::paint::PaintOp& o : painter.ops()) {
      if (const auto* l = std::get_if<op::Line>(&o)) out.push_back(*l);
    }
    return out;
  }
  static constexpr Rgba8 kByBlock{10, 20, 30, 255};
  core::document::Document doc{"blocks"};
  core::document::ViewState view;
  InsertDrawContext ctx;
  RecordingPainter painter{core::paint::RectF{{-1e6f, -1e6f}, {1e6f, 1e6f}}};  // the tests draw around the origin
};

TEST_F(InsertRenderer, PlacementAndColours) {
  block("C", {block_line(0, 0, 1, 0)});
  block("B", {block_line(0, 0, 1, 0), block_line(0, 0, 0, 1, 256, "Walls"), nested("C", 5, 0),
              nested("C", 0, 5, 1)});
  cad::entities::Insert ins(EntityId{1}, "B", 100, 0);
  ins.rotation = 90;
  ins.x_scale = 2;
  const std::vector<op::Line> lines = draw(ins);
  ASSERT_EQ(lines.size(), 4u);
  // (0,0)-(1,0) scaled by 2, turned 90 degrees, moved to (100, 0); screen y points down.
  EXPECT_NEAR(lines[0].a.x, 100.0f, 1e-4);
  EXPECT_NEAR(lines[0].b.y, -2.0f, 1e-4);
  EXPECT_EQ(lines[0].stroke.color, kByBlock);
  EXPECT_EQ(lines[1].stroke.color, (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(lines[2].stroke.color, kByBlock);               // a ByBlock nested reference passes it on
  EXPECT_EQ(lines[3].stroke.color, (Rgba8{255, 0, 0, 255}));  // a red one makes its ByBlock lines red
  EXPECT_NEAR(lines[2].a.y, -10.0f, 1e-4);                  // nested insertion (5, 0) through the parent

  ctx.hidden_layers = {"walls"};
  EXPECT_EQ(draw(ins).size(), 3u);
  ctx.hidden_layers.clear();

  // A reference extruded along -Z mirrors its plane in x, nested contents included.
  cad::entities::Insert flipped(EntityId{2}, "B", 100, 0);
  flipped.properties_mut().extrusion = kit::Vec3{0, 0, -1};
  const std::vector<op::Line> mirrored = draw(flipped);
  ASSERT_EQ(mirrored.size(), 4u);
  EXPECT_NEAR(mirrored[0].a.x, -100.0f, 1e-4);
  EXPECT_NEAR(mirrored[0].b.x, -101.0f, 1e-4);
  EXPECT_NEAR(mirrored[2].a.x, -105.0f, 1e-4);
}

TEST_F(InsertRenderer, MembersOffTheClipAreCulled) {
  block("FAR", {block_line(0, 0, 1, 0), block_line(1000, 0, 1001, 0), block_line(-66, 0, -65, 0),
                block_line(-64, 0, -63, 0)});
  painter.set_clip_rect({{0, -10}, {100, 10}});
  const std::vector<op::Line> lines = draw(cad::entities::Insert(EntityId{1}, "FAR", 0, 0));
  // The clip grown by 64 pixels keeps the first and the last; the others lie wholly outside it.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].a.x, -64.0f);
  painter.set_clip_rect({{-1e6f, -1e6f}, {1e6f, 1e6f}});
}

TEST_F(InsertRenderer, ColourRulesAndLineweightWidths) {
  const Rgba8 black{0, 0, 0, 255};
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 0, std::nullopt, "Walls"), kByBlock);
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 256, std::nullopt, "0"), kByBlock);
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 256, std::nullopt, "walls"), (Rgba8{0, 0, 255, 255}));
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 256, std::nullopt, "missing"), black);
  EXPECT_EQ(resolve_entity_color(kByBlock, nullptr, 256, std::nullopt, "walls"), kByBlock);
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 1, 0x102030u, "walls"), (Rgba8{0x10, 0x20, 0x30, 255}));
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 7, std::nullopt, "0"), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(resolve_entity_color(kByBlock, &doc, 300, std::nullopt, "0"), kByBlock);
  core::document::Layer white;
  white.name = "White";
  white.color = {250, 255, 251};
  doc.layers.add(white);
  EXPECT_EQ(resolve_aci_color(256, "White", kByBlock, &doc), black);

  struct Case {
    std::int32_t lw;
    float px;
  };
  for (const Case c : {Case{-1, 1.5f}, Case{0, 1}, Case{35, 1}, Case{50, 2}, Case{90, 3}, Case{106, 4}, Case{140, 5},
                       Case{158, 6}, Case{211, 8}, Case{300, 11}}) {
    EXPECT_FLOAT_EQ(lineweight_to_pixels(1.5f, c.lw), c.px) << c.lw;
  }

  const auto unit = [](kit::Vec2 p) { return kit::Vec2f{static_cast<float>(p.x), static_cast<float>(p.y)}; };
  const std::vector<kit::Vec2> two{{0, 0}, {0.1, 0}};
  EXPECT_EQ(spline_segment_count(two, unit), 16u);
  EXPECT_EQ(spline_segment_count(std::vector<kit::Vec2>{{0, 0}, {100, 0}, {0, 0}, {0, 0}}, unit), 32u);
  EXPECT_EQ(spline_segment_count(std::vector<kit::Vec2>{{0, 0}, {10000, 0}, {0, 0}, {0, 0}}, unit), 315u);
  std::vector<kit::Vec2> many(100, kit::Vec2{0, 0});
  many[1] = {100000, 0};
  EXPECT_EQ(spline_segment_count(many, unit), 3000u);
  const auto flat = [](kit::Vec2) { return kit::Vec2f{0, 0}; };
  EXPECT_EQ(spline_segment_count(two, flat), 16u);
}

TEST_F(InsertRenderer, SplinesFollowTheirControlPolygon) {
  blk::Spline sp;
  sp.degree = 3;
  sp.control_points = {{0, 0}, {10, 20}, {30, 20}, {40, 0}};
  sp.knots = {0, 0, 0, 0, 1, 1, 1, 1};
  sp.color = 0;
  block("S", {sp});
  draw(cad::entities::Insert(EntityId{1}, "S", 0, 0));
  ASSERT_EQ(painter.ops().size(), 1u);
  const auto& curve = std::get<op::Polyline>(painter.ops()[0]);
  EXPECT_EQ(curve.pts.size(), 33u);  // the floor of 8 per control point at one pixel per unit
  EXPECT_NEAR(curve.pts.front().x, 0.0f, 1e-4);
  EXPECT_NEAR(curve.pts.back().x, 40.0f, 1e-3);
  EXPECT_NEAR(curve.pts[16].y, -15.0f, 1e-3);  // the middle of the symmetric curve, screen y down
  EXPECT_EQ(curve.stroke.color, kByBlock);
}

TEST_F(InsertRenderer, FitPointSplinesTinyLinesRaysAndXLines) {
  // Fit points only: the curve runs through them, not along their polygon.
  blk::Spline fit;
  fit.fit_points = {{0, 0}, {10, 10}, {20, 0}, {30, 10}};
  block("F", {fit});
  draw(cad::entities::Insert(EntityId{1}, "F", 0, 0));
  ASSERT_EQ(painter.ops().size(), 1u);
  const auto& curve = std::get<op::Polyline>(painter.ops()[0]);
  EXPECT_GT(curve.pts.size(), 4u);
  EXPECT_FALSE(curve.closed);
  EXPECT_NEAR(curve.pts.front().x, 0.0f, 1e-3);
  EXPECT_NEAR(curve.pts.back().x, 30.0f, 1e-3);
  // A closed spline of degree 0 without fit points falls back to its points, closed.
  blk::Spline flat;
  flat.closed = true;
  flat.control_points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  flat.degree = 0;
  block("Q", {flat});
  draw(cad::entities::Insert(EntityId{2}, "Q", 0, 0));
  ASSERT_EQ(painter.ops().size(), 1u);
  EXPECT_TRUE(std::get<op::Polyline>(painter.ops()[0]).closed);

  // A line under half a pixel long is a dot; rays leave from their base, xlines run both ways.
  blk::Ray ray;
  ray.base_point = {5, 5};
  ray.direction = {1, 0};
  blk::XLine xline;
  xline.base_point = {0, -5};
  xline.direction = {0, 1};
  block("R", {block_line(1, 1, 1.3, 1.2), ray, xline});
  const std::vector<op::Line> lines = draw(cad::entities::Insert(EntityId{3}, "R", 0, 0));
  std::vector<op::Circle> dots;
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* c = std::get_if<op::Circle>(&o)) dots.push_back(*c);
  }
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].c, (kit::Vec2f{1, -1}));
  EXPECT_EQ(dots[0].r, 1.0f);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].a, (kit::Vec2f{5, -5}));
  EXPECT_GT(lines[0].b.x, 1e6f);
  EXPECT_GT(lines[1].a.y, 1e6f);   // screen y down: the xline's far end below
  EXPECT_LT(lines[1].b.y, -1e6f);
}

TEST_F(InsertRenderer, SelfReferenceStopsAtTheDepthLimit) {
  block("S", {block_line(0, 0, 1, 0), nested("S", 0, 1)});
  const cad::entities::Insert ins(EntityId{1}, "S", 0, 0);
  EXPECT_EQ(draw(ins).size(), kMaxInsertDepth + 1);
  // A cycle through two blocks stops the same way.
  block("P", {block_line(0, 0, 1, 0), nested("Q", 0, 1)});
  block("Q", {block_line(0, 0, 1, 0), nested("P", 0, 1)});
  EXPECT_EQ(draw(cad::entities::Insert(EntityId{2}, "P", 0, 0)).size(), kMaxInsertDepth + 1);
}

TEST_F(InsertRenderer, ManySelfReferencesStayWithinTheBudget) {
  // Ten references to itself: 10^10 members by depth alone; the member budget ends the walk.
  std::vector<core::document::BlockEntity> members{block_line(0, 0, 1, 0)};
  for (int i = 0; i < 10; ++i) members.push_back(nested("X", i, 1));
  block("X", members);
  painter.clear();
  draw_insert(painter, cad::entities::Insert(EntityId{1}, "X", 0, 0), doc.blocks.at("X"), kByBlock, ctx, 0, false);
  EXPECT_LE(painter.ops().size(), kMaxMembersPerReference);
  EXPECT_GT(painter.ops().size(), 100000u);
}

TEST_F(InsertRenderer, ArraysAttributesAndTheMarker) {
  block("A", {block_line(0, 0, 1, 0)});
  cad::entities::Insert ins(EntityId{1}, "A", 0, 0);
  ins.column_count = 3;
  ins.row_count = 2;
  ins.column_spacing = 10;
  ins.row_spacing = 20;
  const std::vector<op::Line> lines = draw(ins);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NEAR(lines.back().a.x, 20.0f, 1e-4);
  EXPECT_NEAR(lines.back().a.y, -20.0f, 1e-4);

  cad::entities::Insert single(EntityId{2}, "A", 0, 0);
  cad::entities::AttributeRecord tag;
  tag.value = "D-101";
  tag.height = 5;
  single.attributes.push_back(tag);
  draw(single, /*selected=*/true);
  bool text = false, marker = false;
  for (const core::paint::PaintOp& o : painter.ops()) {
    // Five pixels of capital height: the proportional face at 1.4 em per cap.
    if (const auto* t = std::get_if<op::Text>(&o)) text = t->text == "D-101" && std::abs(t->font.size - 7.0f) < 1e-4f;
    if (const auto* r = std::get_if<op::Rect>(&o)) marker = r->r == core::paint::RectF{{-6, -6}, {6, 6}} && r->stroke.width == 0.0f;
  }
  EXPECT_TRUE(text);
  EXPECT_TRUE(marker);
}

TEST_F(InsertRenderer, DashedLinetypesAndTextsOverTheMesh) {
  doc.linetype_dashes["DASHED"] = {0.5, -0.25};
  doc.layers.get_mut("Walls")->linetype = "Dashed";
  blk::Line dashed = block_line(0, 0, 10, 0);
  dashed.linetype = " dashed ";
  dashed.linetype_scale = 0.0;  // no own scale: 1
  blk::Line by_layer = block_line(0, 5, 10, 5, 256, "Walls");
  blk::Line by_block = block_line(0, 10, 10, 10, 256, "Walls");
  by_block.linetype = "ByBlock";
  blk::Line continuous = block_line(0, 15, 10, 15);
  continuous.linetype = "CONTINUOUS";
  blk::Text label;
  label.text = "Room";
  label.height = 2;
  blk::MText notes;
  notes.text = "First\\PSecond";
  notes.height = 1;
  notes.position = {0, 20};
  block("T", {blk::Text{label}});
  block("D", {dashed, by_layer, by_block, continuous, notes, nested("T", 30, 0)});
  view.zoom = 10.0f;
  const cad::entities::Insert ins(EntityId{1}, "D", 0, 0);
  const std::vector<op::Line> lines = draw(ins);
  // 100 points of line in 7.5-point periods: 14 dashes each for the three dashed lines, one solid.
  EXPECT_EQ(lines.size(), 3u * 14u + 1u);
  EXPECT_NEAR(lines[0].b.x - lines[0].a.x, 5.0f, 1e-3);
  EXPECT_NEAR(lines[1].a.x, 7.5f, 1e-3);
  std::vector<std::string> texts;
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* t = std::get_if<op::Text>(&o)) texts.push_back(t->text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"First", "Second", "Room"}));

  // A pattern finer than two points on screen is drawn solid.
  block("D2", {dashed, by_layer, by_block, continuous});
  view.zoom = 1.0f;
  EXPECT_EQ(draw(cad::entities::Insert(EntityId{2}, "D2", 0, 0)).size(), 4u);

  // Over the world mesh only the texts are drawn, nested ones included.
  view.zoom = 10.0f;
  ctx.texts_only = true;
  EXPECT_TRUE(draw(ins).empty());
  std::size_t drawn_texts = 0;
  for (const core::paint::PaintOp& o : painter.ops()) drawn_texts += std::holds_alternative<op::Text>(o) ? 1 : 0;
  EXPECT_EQ(drawn_texts, 3u);
}

TEST_F(InsertRenderer, TextMembersMarksAnchorsAndHeights) {
  blk::Text label;
  label.text = "AB";
  label.height = 1.0;
  label.color = 1;  // red
  blk::Text right = label;
  right.halign = 2;
  right.alignment_point = kit::Vec2{50, 0};
  right.position = {40, 0};
  block("TX", {label, right});
  cad::entities::Insert ins(EntityId{1}, "TX", 0, 0);
  // One pixel high: a mark along the middle line, 1 wide, the colour at 75 %.
  std::vector<op::Line> marks = draw(ins);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_FLOAT_EQ(marks[0].stroke.width, 1.0f);
  EXPECT_EQ(marks[0].stroke.color, (Rgba8{191, 0, 0, 191}));
  EXPECT_NEAR(marks[0].a.y, -0.5f, 1e-4);
  EXPECT_NEAR(marks[0].b.x - marks[0].a.x, 2.5 * 0.85, 1e-4);
  EXPECT_NEAR(marks[1].b.x, 50.0f, 1e-4);  // right-aligned: it ends on the alignment point
  view.zoom = 0.1f;  // under 0.15 pixels: nothing
  EXPECT_TRUE(draw(ins).empty());
  // Readable: glyphs anchored by the alignment, the height taken along the turned reference.
  view.zoom = 10.0f;
  ins.rotation = 90;
  draw(ins);
  std::vector<op::Text> texts;
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* t = std::get_if<op::Text>(&o)) texts.push_back(*t);
  }
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NEAR(texts[0].font.size, 14.0f, 1e-3);  // 10 pixels of height times 1.4
  EXPECT_NEAR(texts[0].font.angle, -std::numbers::pi / 2, 1e-6);
  // Right-aligned at (50, 0), turned to (0, 50): the glyphs start short of it and run up to it.
  EXPECT_GT(texts[1].pos.y, -500.0f);
  EXPECT_LT(texts[1].pos.y, -470.0f);
}

TEST_F(InsertRenderer, DimensionMembersDrawTheirGraphicsBlock) {
  blk::Text value;
  value.text = "10.00";
  value.height = 2.5;
  value.position = {5, 1};
  block("*D1", {block_line(0, 0, 10, 0), blk::Text{value}});
  blk::Dimension dim;
  dim.block_name = "*D1";
  dim.color = 3;
  block("WITH_DIM", {dim});
  cad::entities::Insert ins(EntityId{1}, "WITH_DIM", 100, 0);
  const std::vector<op::Line> lines = draw(ins);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0].a.x, 100.0f, 1e-4);  // at the dimension's place in the reference
  EXPECT_EQ(lines[0].stroke.color, (Rgba8{0, 255, 0, 255}));  // ByBlock members take the dimension's green
  ctx.texts_only = true;
  EXPECT_TRUE(draw(ins).empty());
  bool text = false;
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* t = std::get_if<op::Text>(&o)) text |= t->text == "10.00";
  }
  EXPECT_TRUE(text);
}

TEST_F(InsertRenderer, AttributesFollowDynamicRotationsAndMarks) {
  blk::Attrib definition;
  definition.tag = "NAME";
  block("ROT", {block_line(0, 0, 1, 0), definition});
  cad::entities::Insert ins(EntityId{1}, "ROT", 0, 0);
  cad::entities::AttributeRecord a;
  a.tag = "name";
  a.value = "P1";
  a.insertion = {10, 0};
  a.height = 0.5;  // half a pixel: a mark
  ins.attributes.push_back(a);
  // Two rotation parameters of 30 and 60 degrees that turn the attribute's definition.
  cad::entities::DynamicBlockData data;
  for (const double deg : {30.0, 60.0}) {
    cad::entities::DynamicParameter rot;
    rot.kind = cad::entities::DynamicParameterKind::Rotation;
    rot.base_point = {0, 0};
    data.parameters.push_back(rot);
    ins.rotation_values.push_back(deg);
  }
  ins.dynamic_block = data;
  std::vector<op::Line> marks = draw(ins);
  ASSERT_FALSE(marks.empty());
  const op::Line mark = marks.back();
  // Turned by 90 degrees about the origin: the mark runs up the screen from about (0, -10).
  EXPECT_NEAR(mark.a.x, -0.25f, 0.05f);
  EXPECT_LT(mark.b.y, mark.a.y);
}

TEST(DynamicStretch, BandsThresholdsVerticesAndChains) {
  using mesh::BlockStretch;
  BlockStretch r;
  r.direction = {1, 0};
  r.threshold = 5.0;
  r.offset = {2, 0};
  r.band_min = 2.0;
  r.band_max = 2.0;  // a zero band widens to 0.05 either side
  const std::vector<BlockStretch> one{r};
  struct Case {
    kit::Vec2 p;
    double moved_x;
  };
  for (const Case& c : {Case{{6, 2.04}, 8}, Case{{6, 2.06}, 6}, Case{{5, 2}, 5}, Case{{5.5, 1.96}, 7.5}}) {
    EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch(one, c.p, 0).x, c.moved_x) << c.p.x << "," << c.p.y;
  }
  // Vertex lists decide a polyline vertex under the grip flag; without it the geometry decides.
  BlockStretch v = r;
  v.band_min.reset();
  v.band_max.reset();
  v.vertices = {0, 3};
  EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch({v}, {0, 0}, 0, true, 3).x, 2.0);
  EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch({v}, {9, 0}, 0, true, 1).x, 9.0);
  EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch({v}, {9, 0}, 0, false, 1).x, 11.0);
  // Other entities than the listed ones stay; two records both move a point, the second testing
  // the moved point.
  BlockStretch listed = v;
  listed.vertices.clear();
  listed.entities = {4};
  EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch({listed}, {9, 0}, 3).x, 9.0);
  BlockStretch second = listed;
  second.entities.clear();
  second.threshold = 10.0;
  EXPECT_DOUBLE_EQ(mesh::apply_dynamic_stretch({listed, second}, {9, 0}, 4).x, 13.0);
}

TEST_F(InsertRenderer, DraggedLinearGripsStretchAndMovesShift) {
  block("DYN", {block_line(0, 0, 10, 0), block_line(20, 0, 30, 0)});
  cad::entities::Insert ins(EntityId{1}, "DYN", 0, 0);
  cad::entities::DynamicBlockData data;
  cad::entities::DynamicParameter width;
  width.kind = cad::entities::DynamicParameterKind::Linear;
  width.handle = "A1";
  width.base_point = {0, 0};
  width.end_point = {10, 0};
  data.parameters.push_back(width);
  cad::entities::DynamicGrip end_grip;
  end_grip.kind = cad::entities::DynamicGripKind::Linear;
  end_grip.position = {10, 0};
  end_grip.parameter_name = "a1";
  data.grips.push_back(end_grip);
  cad::entities::DynamicAction move;
  move.kind = cad::entities::DynamicActionKind::Move;
  move.move_indices = {1};
  move.value_c = 0.5;
  data.actions.push_back(move);
  ins.dynamic_block = data;
  ins.linear_grip_offsets = {{4, 0}};
  ins.move_offsets = {{0, 6}};
  const std::vector<op::Line> lines = draw(ins);
  ASSERT_EQ(lines.size(), 2u);
  // The end past the parameter's middle follows the dragged grip; the start stays.
  EXPECT_NEAR(lines[0].a.x, 0.0f, 1e-4);
  EXPECT_NEAR(lines[0].b.x, 14.0f, 1e-4);
  // The second line lies past the middle as a whole (stretched) and is moved up by 6 x 0.5.
  EXPECT_NEAR(lines[1].a.x, 24.0f, 1e-4);
  EXPECT_NEAR(lines[1].a.y, -3.0f, 1e-4);
  // Offsets of (0, 0), or below 1e-9, change nothing.
  ins.linear_grip_offsets = {{1e-10, 0}};
  ins.move_offsets.clear();
  EXPECT_NEAR(draw(ins)[0].b.x, 10.0f, 1e-4);
}

}  // namespace
}  // namespace orvo::ui::viewport::blocks


namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;

TEST(ScreenEntities, TextsBlocksCullingAndGrips) {
  core::document::Document doc{"tier2"};
  core::document::BlockDefinition def;
  def.name = "B";
  core::document::block::Line l;
  l.start = {0, 0};
  l.end = {1, 0};
  l.color = 0;
  def.entities.push_back(l);
  doc.blocks["B"] = std::move(def);
  auto text = std::make_unique<cad::entities::Text>(doc.next_entity_id(), "Hello", kit::Vec2{0, 0}, 10.0);
  doc.add_entity(std::move(text));
  auto ins = std::make_unique<cad::entities::Insert>(doc.next_entity_id(), "B", 5, 5);
  const cad::entities::EntityId ins_id = ins->id();
  doc.add_entity(std::move(ins));
  auto far = std::make_unique<cad::entities::Text>(doc.next_entity_id(), "Far", kit::Vec2{5000, 5000}, 10.0);
  doc.add_entity(std::move(far));
  doc.selection.insert(ins_id);
  doc.update_render_cache(core::document::BuildMode::Sequential);

  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  ScreenPassInput in;
  in.view = &view;
  core::paint::RecordingPainter painter;
  const ScreenPassCounts counts = draw_screen_entities(painter, doc, in);
  EXPECT_EQ(counts.texts, 1u);
  EXPECT_EQ(counts.blocks, 1u);
  EXPECT_EQ(counts.culled, 1u);
  bool hello = false, far_text = false, selected_line = false, grip = false;
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* t = std::get_if<op::Text>(&o)) {
      hello = hello || t->text == "Hello";
      far_text = far_text || t->text == "Far";
    }
    if (const auto* line = std::get_if<op::Line>(&o)) {
      selected_line = selected_line || (line->stroke.color == Rgba8{100, 200, 255, 255} && line->a.x == 405.0f);
    }
    if (const auto* r = std::get_if<op::Rect>(&o)) grip = grip || r->fill == app::renderers::GripPalette{}.cold_fill;
  }
  EXPECT_TRUE(hello);
  EXPECT_FALSE(far_text);
  EXPECT_TRUE(selected_line);  // the selected reference's ByBlock line in the selection colour
  EXPECT_TRUE(grip);

  // Over the world mesh an unselected reference adds only texts: none for a block of lines.
  doc.selection.clear();
  in.line_work_on_gpu = true;
  painter.clear();
  draw_screen_entities(painter, doc, in);
  for (const core::paint::PaintOp& o : painter.ops()) {
    if (const auto* line = std::get_if<op::Line>(&o)) {
      EXPECT_NE(line->a.x, 405.0f);
    }
  }
}

TEST(ScreenEntities, MatrixAgreesWithTheOverlayProjection) {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 3.0f;
  view.center = {10, -4};
  view.twist = 0.3f;
  const core::paint::ScreenMap m = screen_map_of(view, {200, 100});
  for (const kit::Vec2 p : {kit::Vec2{0, 0}, kit::Vec2{12, 7}, kit::Vec2{-30, 5}}) {
    const kit::Vec2f a = m(p), b = project_narrowed(view, p, {200, 100});
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
  }
  EXPECT_EQ(contrast_for_background({0, 0, 0, 255}, true), (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(contrast_for_background({255, 255, 255, 255}, false), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(contrast_for_background({0, 0, 0, 255}, false), (Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
