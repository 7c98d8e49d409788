// The import's single-step conversions and decisions, on small records made here.

#include <orvo/cad/dxf/import/block_records.hpp>
#include <orvo/cad/dxf/import/blocks.hpp>
#include <orvo/cad/dxf/import/entity_conversion.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/dxf/import/placement.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/tables.hpp>
#include <orvo/cad/dxf/import/view.hpp>
#include <orvo/cad/dxf/import/entities.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>

#include <tarsk/entities/hatch.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/dxf_open.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

namespace imp = orvo::cad::dxf::import;
namespace ent = orvo::cad::entities;
namespace blk = orvo::core::document::block;
using orvo::core::document::Document;

constexpr double kPi = std::numbers::pi;

TEST(DxfImportError, DisplayAndDebugForms) {
  using E = imp::DxfImportError;
  EXPECT_EQ(E(E::TarskError{"abc"}).debug_text(), "TarskError(\"abc\")");
  EXPECT_EQ(E(E::TarskError{"abc"}).debug_text(/*alternate=*/true), "TarskError(\n    \"abc\",\n)");
  EXPECT_EQ(E(E::ConversionError{"say \"hi\"\n"}).debug_text(), "ConversionError(\"say \\\"hi\\\"\\n\")");
  EXPECT_EQ(E(E::ConversionError{"abc"}).to_string(), "Conversion error: abc");
  EXPECT_EQ(E(E::TarskError{"abc"}).to_string(), "DXF error: abc");
  EXPECT_EQ(E(E::UnsupportedEntity{"Helix"}).to_string(), "Unsupported entity: Helix");
  EXPECT_EQ(E(E::UnsupportedVersion{"AC1001"}).to_string(), "AC1001");
}

TEST(DxfImportDriver, DocumentNameIsTheFileStem) {
  EXPECT_EQ(imp::document_name_for("/plans/site.old.dxf"), "site.old");
  EXPECT_EQ(imp::document_name_for(".dxf"), ".dxf");
  EXPECT_EQ(imp::document_name_for("/plans/"), "Untitled");
  EXPECT_EQ(imp::document_name_for(""), "Untitled");
  EXPECT_EQ(imp::document_name_for(std::string("/x/\xff\xfe.dxf")), "Untitled");
}

tarsk::DxfVPort vport(std::string name, double cx, double cy, double height, double twist = 0.0,
                      tarsk::Point3D dir = {0, 0, 1}) {
  tarsk::DxfVPort v;
  v.name = std::move(name);
  v.view_center = {cx, cy};
  v.view_height = height;
  v.twist_angle = twist;
  v.view_direction = dir;
  return v;
}

TEST(DxfImportView, SavedViewChoice) {
  struct Case {
    const char* what;
    std::vector<tarsk::DxfVPort> records;
    std::optional<double> height;  // of the chosen record; none: no view
    bool non_plan = false;
  };
  const std::vector<Case> cases{
      {"empty table", {}, std::nullopt},
      {"default-looking active is the fallback", {vport("*ACTIVE", 0, 0, 200)}, 200.0},
      {"lower-case name counts", {vport("*active", 5, 5, 50)}, 50.0},
      {"active without height loses to any usable record", {vport("*ACTIVE", 0, 0, 0), vport("V2", 1, 1, 10)}, 10.0},
      {"second active with a twist beats a default one", {vport("*ACTIVE", 0, 0, 200), vport("*ACTIVE", 0, 0, 30, 30)}, 30.0},
      {"tilted direction is no default view", {vport("*ACTIVE", 0, 0, 200, 0, {1, -1, 1})}, 200.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto view = imp::select_saved_view(c.records);
    ASSERT_EQ(view.has_value(), c.height.has_value());
    if (!view) continue;
    EXPECT_EQ(view->view_height, *c.height);
    EXPECT_EQ(view->non_plan, c.non_plan);
  }
  const auto far = imp::select_saved_view(std::vector{vport("*ACTIVE", 2e7, 5, 100, 12)});
  ASSERT_TRUE(far.has_value());
  EXPECT_TRUE(far->center_dropped);
  EXPECT_EQ(far->view_height, 0.0);
  EXPECT_EQ(far->view_twist, 12.0);
}

TEST(DxfImportView, ConfigurationsGroupByNameIgnoringCase) {
  const auto configs = imp::collect_viewport_configurations(
      std::vector{vport("A", 0, 0, 1), vport("*ACTIVE", 0, 0, 1), vport("a", 0, 0, 2), vport("B", 0, 0, 3)});
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].name, "A");
  EXPECT_EQ(configs[0].panes.size(), 2u);
  EXPECT_EQ(configs[1].name, "B");
}

template <class R>
tarsk::DxfEntityBox boxed(R record) {
  return tarsk::make_entity(std::move(record));
}

TEST(DxfImportProperties, CommonHeaderConversion) {
  tarsk::DxfLinetype dashed;
  dashed.name = "DASHED";
  dashed.elements.resize(2);
  dashed.elements[0].length = 0.5;
  dashed.elements[1].length = -0.25;
  tarsk::DxfLinetype zero;
  zero.name = "HIDDEN";
  zero.elements.resize(1);
  const std::vector<tarsk::DxfLinetype> table{dashed, zero};

  tarsk::Line line;
  line.common.handle = 0x2F;
  line.common.linetype = "dashed";
  line.common.lineweight = 25;
  line.common.transparency = 0x0200007F;
  line.common.layer = "*adsk_constraints";
  const auto p = imp::properties_from_common(*boxed(line), table);
  EXPECT_EQ(p.linetype_pattern.kind, ent::LinePatternKind::Custom);
  EXPECT_EQ(p.linetype_pattern.dashes, (std::vector<double>{0.5, -0.25}));
  EXPECT_EQ(p.linetype, "dashed");
  EXPECT_FLOAT_EQ(p.lineweight, 0.25f);
  EXPECT_EQ(p.transparency, std::optional<std::uint8_t>(127));
  EXPECT_FALSE(p.visible);
  EXPECT_EQ(p.handle, "2F");

  struct Case {
    const char* name;
    ent::LinePatternKind kind;
  };
  for (const Case& c : {Case{"Continuous", ent::LinePatternKind::Continuous}, Case{"HIDDEN", ent::LinePatternKind::Hidden},
                        Case{"Verdeckt", ent::LinePatternKind::Hidden}, Case{"", ent::LinePatternKind::ByLayer},
                        Case{"nothing-like-it", ent::LinePatternKind::Continuous}}) {
    EXPECT_EQ(imp::linetype_pattern_of(c.name, table).kind, c.kind) << c.name;
  }
  line.common.lineweight = -3;
  EXPECT_EQ(imp::properties_from_common(*boxed(line), {}).lineweight, -1.0f);
}

TEST(DxfImportEntities, ObjectCoordinateSystemOfPlanarKinds) {
  tarsk::Circle circle;
  circle.center = {1, 2, 7};
  circle.radius = 3;
  circle.common.extrusion = {0, 0, 2};
  auto tilted = imp::convert_entity_with_ocs(*boxed(circle), ent::EntityId{1}, {});
  ASSERT_TRUE(tilted);
  EXPECT_EQ((*tilted)->properties().extrusion, std::optional(kit::Vec3{0, 0, 2}));
  EXPECT_EQ((*tilted)->properties().elevation, 7.0);

  circle.common.extrusion = {0, 0, -1};
  auto mirrored = imp::convert_entity_with_ocs(*boxed(circle), ent::EntityId{1}, {});
  ASSERT_TRUE(mirrored);
  EXPECT_FALSE((*mirrored)->properties().extrusion.has_value());
  EXPECT_EQ(ent::entity_cast<ent::Circle>(**mirrored)->center.x, -1.0);

  tarsk::Line line;
  line.common.extrusion = {1, 0, 0};
  auto l = imp::convert_entity_with_ocs(*boxed(line), ent::EntityId{1}, {});
  ASSERT_TRUE(l);
  EXPECT_FALSE((*l)->properties().extrusion.has_value());

  auto sun = imp::convert_entity_with_ocs(*boxed(tarsk::Sun{}), ent::EntityId{1}, {});
  ASSERT_FALSE(sun);
  EXPECT_EQ(sun.error(), imp::DxfImportError(imp::DxfImportError::UnsupportedEntity{"Sun"}));
}

TEST(DxfImportBlocks, BlockEntityConversion) {
  const imp::StyleFontMap fonts{{"WIDE", {"arial.ttf", 1.25}}};
  tarsk::Arc arc;
  arc.center = {1, 0, 0};
  arc.radius = 1;
  arc.start_angle = 0;
  arc.end_angle = 90;
  arc.common.extrusion = {0, 0, -1};
  const auto a = imp::convert_block_entity(*boxed(arc), fonts, {});
  ASSERT_TRUE(a && std::holds_alternative<blk::Arc>(*a));
  const auto& ra = std::get<blk::Arc>(*a);
  EXPECT_NEAR(ra.center.x, -1.0, 1e-12);
  EXPECT_NEAR(ra.start_angle, kPi / 2, 1e-12);
  EXPECT_NEAR(ra.end_angle, kPi, 1e-12);

  arc.common.extrusion = {0, 1, 0};
  EXPECT_FALSE(imp::convert_block_entity(*boxed(arc), fonts, {}).has_value());

  tarsk::Insert insert;
  insert.x_scale = 2;
  insert.rotation = 30;
  insert.common.extrusion = {0, 0, -1};
  const auto i = imp::convert_block_entity(*boxed(insert), fonts, {});
  ASSERT_TRUE(i && std::holds_alternative<blk::Insert>(*i));
  EXPECT_EQ(std::get<blk::Insert>(*i).x_scale, -2.0);
  EXPECT_EQ(std::get<blk::Insert>(*i).rotation, -30.0);

  tarsk::Text text;
  text.width_factor = 0.8;
  text.style = "wide";
  auto t = imp::convert_block_entity(*boxed(text), fonts, {});
  ASSERT_TRUE(t && std::holds_alternative<blk::Text>(*t));
  EXPECT_DOUBLE_EQ(std::get<blk::Text>(*t).width_factor, 1.0);
  EXPECT_EQ(std::get<blk::Text>(*t).font, "arial.ttf");
  text.style = "missing";
  t = imp::convert_block_entity(*boxed(text), fonts, {});
  EXPECT_EQ(std::get<blk::Text>(*t).font, "txt");

  tarsk::ProxyEntity proxy;
  proxy.original_type = "ACAD_PROXY_ENTITY";
  proxy.raw_data = {{10, "5.5"}, {10, "7"}};
  const auto p = imp::convert_block_entity(*boxed(proxy), fonts, {});
  ASSERT_TRUE(p && std::holds_alternative<blk::Point>(*p));
  EXPECT_EQ(std::get<blk::Point>(*p).position, (kit::Vec2{5.5, 0.0}));

  tarsk::ProxyEntity ellipse;
  ellipse.original_type = "ELLIPSE";
  ellipse.raw_data = {{10, "1"}, {20, "2"}, {11, "4"}, {21, "0"}, {40, "0.5"}, {41, "0"}, {42, "3.14"}};
  const auto e = imp::convert_block_entity(*boxed(ellipse), fonts, {});
  ASSERT_TRUE(e && std::holds_alternative<blk::Ellipse>(*e));
  EXPECT_EQ(std::get<blk::Ellipse>(*e).major_axis, (kit::Vec2{4.0, 0.0}));
  EXPECT_EQ(std::get<blk::Ellipse>(*e).ratio, 0.5);
}

TEST(DxfImportBlocks, DefinitionBuildNamesAndHandles) {
  tarsk::DxfBlock space;
  space.name = "MY_MODEL_SPACE_PARTS";
  EXPECT_FALSE(imp::build_block_definition(space, {}, {}, {}, false).has_value());

  tarsk::DxfBlock block;
  block.name = "A";
  block.base_point = {1e13, 2, 0};
  tarsk::Line line;
  line.common.handle = 0x1A;
  block.entities.push_back(boxed(line));
  block.entities.push_back(boxed(tarsk::Helix{}));
  block.entities.push_back(boxed(tarsk::Helix{}));
  const auto built = imp::build_block_definition(block, {}, {}, {}, false);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->definition.base_point, (kit::Vec2{0, 2}));
  EXPECT_EQ(built->definition.handle_index.at("1A"), 0u);
  EXPECT_EQ(built->dropped, (std::map<std::string, std::size_t>{{"Helix", 2}}));

  tarsk::DxfBlock xref;
  xref.name = "*D3";
  xref.flags = 4;
  xref.base_point = {5, 5, 0};
  const auto x = imp::build_block_definition(xref, {}, {}, {}, false);
  ASSERT_TRUE(x.has_value());
  EXPECT_EQ(x->definition.base_point, (kit::Vec2{0, 0}));
  EXPECT_EQ(x->definition.xref_status, orvo::core::document::XrefStatus::Unresolved);
}

TEST(DxfImportBlocks, BestVisibilityState) {
  const std::vector<orvo::core::document::VisibilityState> states{{"S1", {0, 1, 2}}, {"S2", {0}}, {"Empty", {}}};
  EXPECT_EQ(imp::best_visibility_state(states, {0, 1}, 4), std::optional<std::string>("S1"));
  EXPECT_EQ(imp::best_visibility_state(states, {0}, 4), std::optional<std::string>("S2"));
  // Everything visible: the smallest state wins.
  EXPECT_EQ(imp::best_visibility_state(states, {0, 1, 2, 3}, 4), std::optional<std::string>("S2"));
  EXPECT_EQ(imp::best_visibility_state({}, {0}, 1), std::nullopt);
}

TEST(DxfImportBlocks, R12MirrorRepair) {
  auto block_of = [](std::size_t lines) {
    std::vector<orvo::core::document::BlockEntity> list;
    const kit::Vec2 box[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (std::size_t i = 0; i < lines; ++i) {
      blk::Line l;
      l.start = box[i % 4];
      l.end = box[(i + 1) % 4];
      list.push_back(l);
    }
    for (int i = 0; i < 8; ++i) {
      blk::Circle c;
      c.center = {-5, 5};
      c.radius = 1;
      list.push_back(c);
    }
    return list;
  };
  auto mirrored = block_of(4);
  EXPECT_EQ(imp::r12_ocs_repair("B", mirrored), 8u);
  EXPECT_EQ(std::get<blk::Circle>(mirrored[4]).center, (kit::Vec2{5, 5}));
  auto few_lines = block_of(2);
  few_lines.push_back(blk::Point{});
  few_lines.push_back(blk::Point{});
  EXPECT_EQ(imp::r12_ocs_repair("B", few_lines), 0u);
}

TEST(DxfImportBlockRecords, RecordsAndEntities) {
  ent::Line ray(ent::EntityId{1}, 0, 0, 3, 4);
  ray.kind = ent::LineKind::Ray;
  ray.properties_mut().color = ent::ColorRgb{255, 0, 0};
  const auto r = imp::entity_to_block_entity(ray, nullptr);
  ASSERT_TRUE(r && std::holds_alternative<blk::Ray>(*r));
  EXPECT_EQ(std::get<blk::Ray>(*r).direction, (kit::Vec2{0.6, 0.8}));
  EXPECT_EQ(std::get<blk::Ray>(*r).color, 7);
  EXPECT_EQ(std::get<blk::Ray>(*r).true_color, std::optional<std::uint32_t>(0xFF0000));

  ent::Line xline(ent::EntityId{1}, 0, 0, 4, 0);
  xline.kind = ent::LineKind::XLine;
  const auto x = imp::entity_to_block_entity(xline, nullptr);
  EXPECT_EQ(std::get<blk::XLine>(*x).base_point, (kit::Vec2{2, 0}));

  EXPECT_EQ(imp::entity_color_of(256, std::nullopt), ent::EntityColor(ent::ColorByLayer{}));
  EXPECT_EQ(imp::entity_color_of(0, std::nullopt), ent::EntityColor(ent::ColorByBlock{}));
  EXPECT_EQ(imp::entity_color_of(300, std::nullopt), ent::EntityColor(ent::ColorByLayer{}));
  EXPECT_EQ(imp::entity_color_of(7, 0x102030), ent::EntityColor(ent::ColorRgb{16, 32, 48}));

  blk::Ellipse tall;
  tall.major_axis = {10, 0};
  tall.ratio = 2.0;
  tall.start_param = 0.5;
  tall.end_param = 1.5;
  const auto e = imp::block_entity_to_entity(tall, ent::EntityId{42});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->id(), ent::EntityId{42});
  const auto back = imp::entity_to_block_entity(*e, nullptr);
  const auto& be = std::get<blk::Ellipse>(*back);
  EXPECT_NEAR(be.major_axis.y, 20.0, 1e-12);
  EXPECT_DOUBLE_EQ(be.ratio, 0.5);
  EXPECT_NEAR(be.start_param, 0.5 - kPi / 2, 1e-12);

  EXPECT_EQ(imp::block_entity_to_entity(blk::Dimension{}, ent::EntityId{1}), nullptr);
}

TEST(DxfImportPlacement, WorldOriginAndPaperRecentre) {
  Document doc("d");
  imp::apply_world_origin(doc, ent::Bounds2D{{999'999, -1}, {1'000'001, 1}});
  EXPECT_EQ(doc.world_origin, (kit::Vec2{0, 0}));
  imp::apply_world_origin(doc, ent::Bounds2D{{1'000'000, 0}, {1'000'001, 0}});
  EXPECT_EQ(doc.world_origin, (kit::Vec2{1'000'000.5, 0}));

  Document paper("p");
  paper.add_layout("Layout1");
  paper.settings.tilemode = 0;
  paper.current_layout = 1;
  paper.layouts[1].extents_min = {0, 0};
  paper.layouts[1].extents_max = {420, 297};
  imp::recenter_paper_space(paper);
  EXPECT_EQ(paper.layouts[1].view.center, (kit::Vec2{210, 148.5}));
  EXPECT_NEAR(paper.layouts[1].view.zoom, 800.0 / 297.0 * 0.9, 1e-5);

  paper.settings.tilemode = 1;
  paper.layouts[1].view.zoom = 1.0f;
  imp::recenter_paper_space(paper);
  EXPECT_EQ(paper.layouts[1].view.zoom, 1.0f);
}

TEST(DxfImportTables, HeaderLineweightDefault) {
  struct Case {
    const char* value;
    std::int16_t expected;
  };
  for (const Case& c : {Case{" 30 ", 30}, Case{"0", 25}, Case{"-3", 25}, Case{"99999", 25}, Case{"211", 211}}) {
    tarsk::DxfHeader h;
    h.unknown_variables.push_back({"$lwdefault", {{370, c.value}}});
    EXPECT_EQ(orvo::core::document::header_lwdefault(h), c.expected) << c.value;
  }
  EXPECT_EQ(orvo::core::document::header_lwdefault(tarsk::DxfHeader{}), 25);
}

tarsk::DxfObject layout_object(std::string name, std::int16_t tab) {
  tarsk::DxfObject::Layout data;
  data.name = std::move(name);
  data.tab_order = tab;
  return tarsk::DxfObject::layout(0, 0, std::move(data));
}

TEST(DxfImportTables, LayoutsByTabOrderWithTheirBlocks) {
  tarsk::ObjectTable objects;
  objects.add(layout_object("Model", 0));
  objects.add(layout_object("A", 2));
  objects.add(layout_object("B", 1));
  Document doc("d");
  doc.settings.tilemode = 0;
  imp::import_layouts(objects, doc);
  ASSERT_EQ(doc.layouts.size(), 3u);
  EXPECT_EQ(doc.layouts[0].block_name, "*Model_Space");
  EXPECT_EQ(doc.layouts[1].name, "B");
  EXPECT_EQ(doc.layouts[1].block_name, "*Paper_Space");
  EXPECT_EQ(doc.layouts[2].block_name, "*Paper_Space1");
  EXPECT_EQ(doc.current_layout, 1u);

  tarsk::ObjectTable paper_only;
  paper_only.add(layout_object("Sheet", 1));
  Document other("o");
  imp::import_layouts(paper_only, other);
  ASSERT_EQ(other.layouts.size(), 2u);
  EXPECT_TRUE(other.layouts[0].is_model);
}

TEST(DxfImportTables, CentreMarkDictionaryVariables) {
  tarsk::DxfDocument dxf;
  dxf.header.measurement = 0;
  auto var = [](tarsk::Handle h, std::string value) {
    tarsk::DxfObject o;
    o.object_type = "DICTIONARYVAR";
    o.handle = h;
    o.raw_pairs = {{280, "0"}, {1, std::move(value)}};
    return o;
  };
  dxf.objects.add(tarsk::DxfObject::dictionary(0x100, 0, {{"CENTEREXE", 0x101}, {"CENTERMARKEXE", 0x102},
                                                          {"CENTERLTSCALE", 0x103}}, 0));
  dxf.objects.add(var(0x101, "2.5"));
  dxf.objects.add(var(0x102, "0"));
  dxf.objects.add(var(0x103, "0"));
  Document doc("d");
  imp::import_header_variables(dxf, doc);
  EXPECT_EQ(doc.settings.centerexe, 0.12);
  imp::import_dictionary_variables(dxf, doc);
  EXPECT_EQ(doc.settings.centerexe, 2.5);
  EXPECT_FALSE(doc.settings.centermarkexe);
  EXPECT_EQ(doc.settings.centerltscale, 1.0);  // zero is ignored
}

}  // namespace

namespace {

TEST(DxfImportEntities, AttributesFollowTheirReferenceAndHatchesFindTheirBoundary) {
  for (const imp::EntityRoad road : {imp::EntityRoad::Sequential, imp::EntityRoad::Parallel}) {
    SCOPED_TRACE(road == imp::EntityRoad::Sequential ? "sequential" : "parallel");
    tarsk::DxfDocument dxf;
    tarsk::Attrib early;
    early.tag = "EARLY";
    dxf.entities.push_back(tarsk::make_entity(early));
    tarsk::Insert insert;
    insert.block_name = "B";
    insert.common.handle = 0x20;
    dxf.entities.push_back(tarsk::make_entity(insert));
    tarsk::Line line;
    line.common.handle = 0x30;
    line.end = {1, 1, 0};
    dxf.entities.push_back(tarsk::make_entity(line));
    tarsk::Attrib late;
    late.tag = "LATE";
    late.value = "v";
    dxf.entities.push_back(tarsk::make_entity(late));
    tarsk::Hatch hatch;
    hatch.common.handle = 0x40;
    hatch.associative = true;
    tarsk::HatchBoundaryPath path;
    path.path_type = 2;
    path.polyline_vertices = {{{0, 0, 0}, 0.0}, {{1, 0, 0}, 0.0}, {{1, 1, 0}, 0.0}};
    path.source_object_handles = {"30", "0030"};
    hatch.boundary_paths.push_back(path);
    dxf.entities.push_back(tarsk::make_entity(hatch));

    Document doc("d");
    imp::EntityPassOptions options;
    options.road = road;
    auto stats = imp::import_entities(dxf, doc, options);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->imported, 3u);
    EXPECT_EQ(stats->skipped, 1u);  // the attribute before any reference
    const auto* ins = ent::entity_cast<ent::Insert>(*doc.entity(ent::EntityId{1}));
    ASSERT_NE(ins, nullptr);
    ASSERT_EQ(ins->attributes.size(), 1u);
    EXPECT_EQ(ins->attributes[0].tag, "LATE");
    // The attribute took id 3; the hatch follows it.
    const auto* h = ent::entity_cast<ent::Hatch>(*doc.entity(ent::EntityId{4}));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->boundary_ids, (std::vector<ent::EntityId>{ent::EntityId{2}}));  // "0030" has leading zeros
  }
}

}  // namespace

namespace {

TEST(DxfImportEntities, PredefinedHatchTakesTheNamedPatternOfAMetricDrawing) {
  tarsk::Hatch hatch;
  hatch.pattern_name = "ANSI31";
  hatch.pattern_scale = 2;
  hatch.pattern_definitions = {{45, 0, 0, -1, 1, {}}};  // what the file stored
  tarsk::HatchBoundaryPath path;
  path.path_type = 2;
  path.polyline_vertices = {{{0, 0, 0}, 0.0}, {{10, 0, 0}, 0.0}, {{10, 10, 0}, 0.0}};
  hatch.boundary_paths.push_back(path);
  const auto lines_of = [&](tarsk::HatchPatternType type) {
    tarsk::DxfDocument d;
    d.header.measurement = 1;
    hatch.pattern_type = type;
    d.entities.push_back(tarsk::make_entity(hatch));
    Document doc("d");
    imp::import_header_variables(d, doc);
    EXPECT_TRUE(imp::import_entities(d, doc, {}));
    const auto* h = ent::entity_cast<ent::Hatch>(*doc.entity(ent::EntityId{1}));
    return h ? h->pattern_lines : std::vector<ent::PatternLine>{};
  };
  const auto named = lines_of(tarsk::HatchPatternType::Predefined);
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NEAR(named[0].offset.y, 6.35 / std::sqrt(2.0), 1e-12);  // built-in ANSI31 at scale 2
  const auto own = lines_of(tarsk::HatchPatternType::UserDefined);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].offset.y, 1);
}

TEST(DxfImportEntities, ImagesFindTheirFileThroughTheImageDefinition) {
  tarsk::DxfDocument dxf;
  auto def = [](tarsk::Handle h, std::string name) {
    tarsk::DxfObject o;
    o.object_type = "IMAGEDEF";
    o.handle = h;
    tarsk::DxfObject::ImageDef record;
    record.file_name = std::move(name);
    o.record = std::move(record);
    return o;
  };
  dxf.objects.add(def(0x50, "C:\\pictures\\site.png"));
  dxf.objects.add(def(0x51, "img/site.png"));
  tarsk::DxfObject not_def;
  not_def.object_type = "XRECORD";
  not_def.handle = 0x52;
  dxf.objects.add(not_def);

  auto image = [](const char* def_handle) {
    tarsk::ProxyEntity raw;
    raw.original_type = "IMAGE";
    raw.common.extrusion = {0, 0, -1};
    raw.raw_data = {{10, "5"}, {20, "2"}, {11, "1"}, {21, "0"}, {12, "0"}, {22, "1"}, {13, "640"}, {23, "480"},
                    {340, def_handle}};
    return raw;
  };
  const std::optional<std::filesystem::path> base = std::filesystem::path("/drawings");
  struct Case {
    const char* handle;
    std::optional<std::filesystem::path> base;
    std::string path;
  };
  for (const Case& c : {Case{"50", base, "C:\\pictures\\site.png"}, Case{"51", base, "/drawings/img/site.png"},
                        Case{"51", std::nullopt, "img/site.png"}, Case{"52", base, ""}, Case{"99", base, ""}}) {
    SCOPED_TRACE(c.handle);
    auto r = imp::convert_image(image(c.handle), ent::EntityId{7}, dxf, c.base, {});
    ASSERT_TRUE(r);
    const auto* img = ent::entity_cast<ent::Image>(**r);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->file_path, c.path);
    EXPECT_EQ(img->insertion, (ent::Point2{-5, 2}));
    EXPECT_EQ(img->u_vector, (ent::Point2{-1, 0}));
    EXPECT_EQ(img->width_px, 640.0);
  }
}

}  // namespace

namespace {

TEST(DxfImportTables, ViewportFrozenLayerHandlesBecomeNames) {
  tarsk::DxfDocument dxf;
  tarsk::DxfLayer walls;
  walls.name = "Walls";
  walls.handle = 0x1F;
  dxf.add_layer(walls);
  Document doc("d");
  imp::import_layers(dxf, doc);
  auto vp = std::make_unique<ent::ViewportEntity>(ent::EntityId{1}, ent::Point2{0, 0}, 10, 10);
  vp->frozen_layers = {"1f", "99", "0"};
  doc.add_entity(std::move(vp));
  imp::resolve_viewport_frozen_layers(dxf, doc);
  const auto* out = ent::entity_cast<ent::ViewportEntity>(*doc.entity(ent::EntityId{1}));
  EXPECT_EQ(out->frozen_layers, (std::vector<std::string>{"Walls", "0"}));
}

}  // namespace

namespace {

TEST(DxfImportTables, LayoutKeepsItsLastActiveViewportHandle) {
  tarsk::ObjectTable objects;
  auto layout = layout_object("Sheet", 1);
  layout.as<tarsk::DxfObject::Layout>()->last_viewport_handle = 0xA3;
  objects.add(layout_object("Model", 0));
  objects.add(layout);
  Document doc("d");
  imp::import_layouts(objects, doc);
  ASSERT_EQ(doc.layouts.size(), 2u);
  EXPECT_EQ(doc.layouts[1].handle_text, "A3");
  EXPECT_EQ(doc.layouts[0].handle_text, "0");
}

}  // namespace

namespace {

TEST(DxfImportTables, MissingShxFontsOnceEachAndNeverTrueType) {
  orvo::core::document::TextStyleTable styles;
  auto style = [](std::string font, std::string bigfont) {
    orvo::core::document::TextStyle s;
    s.font = std::move(font);
    s.bigfont = std::move(bigfont);
    return s;
  };
  styles.styles["A"] = style("romans.shx", "bigfont.shx");
  styles.styles["B"] = style("ROMANS.SHX", "");
  styles.styles["C"] = style("arial.ttf", "");
  styles.styles["D"] = style("isocp", "");
  styles.styles["E"] = style("txt", "simplex.shx");
  EXPECT_EQ(imp::find_missing_shx_fonts(styles), (std::vector<std::string>{"romans.shx", "bigfont.shx", "isocp"}));
}

}  // namespace
