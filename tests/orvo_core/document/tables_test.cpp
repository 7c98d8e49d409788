#include <orvo/core/document/annotative.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

Layer named_layer(std::string name, std::string linetype = "Continuous") {
  Layer l;
  l.name = std::move(name);
  l.linetype = std::move(linetype);
  return l;
}

TEST(LayerTable, LookupIgnoresAsciiCaseOnly) {
  LayerTable table = LayerTable::with_default_layer();
  table.add(named_layer("Walls"));
  table.add(named_layer("\xC3\xA4tzend"));  // "ätzend"
  for (const char* n : {"walls", "WALLS", "Walls"}) {
    ASSERT_NE(table.get(n), nullptr) << n;
    EXPECT_EQ(table.get(n)->name, "Walls");
  }
  EXPECT_NE(table.get("\xC3\xA4TZEND"), nullptr);
  EXPECT_EQ(table.get("\xC3\x84TZEND"), nullptr);  // "Ä" is not folded
  EXPECT_EQ(table.get("missing"), nullptr);
}

TEST(LayerTable, DuplicateIgnoringCaseIsDropped) {
  LayerTable table = LayerTable::with_default_layer();
  Layer walls = named_layer("WALLS");
  walls.color = {1, 2, 3};
  table.add(walls);
  table.add(named_layer("Walls"));
  ASSERT_EQ(table.layers.size(), 2u);
  EXPECT_EQ(table.get("walls")->name, "WALLS");
  EXPECT_EQ(table.get("walls")->color, (std::array<std::uint8_t, 3>{1, 2, 3}));
}

TEST(DocumentLayers, RemoveLayerRules) {
  Document doc("d");
  doc.layers.add(named_layer("DEFPOINTS"));
  doc.layers.add(named_layer("Walls"));
  doc.layers.add(named_layer("Doors"));
  doc.layers.current = "Walls";
  EXPECT_FALSE(doc.remove_layer("0"));
  EXPECT_FALSE(doc.remove_layer("Defpoints"));
  EXPECT_FALSE(doc.remove_layer("walls"));
  EXPECT_FALSE(doc.modified());
  EXPECT_TRUE(doc.remove_layer("DEFPOINTS"));
  EXPECT_EQ(doc.layers.current, "Walls");
  EXPECT_TRUE(doc.remove_layer("Walls"));
  EXPECT_EQ(doc.layers.current, "0");
  EXPECT_TRUE(doc.modified());
  ASSERT_NE(doc.layers.get("doors"), nullptr);
  EXPECT_EQ(doc.layers.get("doors")->name, "Doors");
  EXPECT_NE(doc.layers.get("0"), nullptr);
}

TEST(DocumentLayers, LayerMutBumpsEvenWhenAbsent) {
  Document doc("d");
  EXPECT_EQ(doc.layer_mut("nope"), nullptr);
  EXPECT_EQ(doc.epoch(), 1u);
  ASSERT_NE(doc.layer_mut("0"), nullptr);
  EXPECT_EQ(doc.epoch(), 2u);
}

TEST(DocumentLayers, EntityDashPatternResolvesThroughNameOrLayer) {
  Document doc("d");
  cad::entities::EntityProperties props;
  props.linetype = " Dashed ";
  EXPECT_EQ(doc.entity_dash_pattern(props), nullptr);  // no patterns: solid

  auto dashed = std::make_shared<const DashPattern>(*DashPattern::from_dashes({5.0, -2.5}));
  doc.dash_patterns["DASHED"] = dashed;
  EXPECT_EQ(doc.entity_dash_pattern(props), dashed);

  doc.layers.add(named_layer("Hidden", "DASHED"));
  cad::entities::EntityProperties by_layer;
  by_layer.layer = "hidden";
  by_layer.linetype = "ByLayer";
  EXPECT_EQ(doc.entity_dash_pattern(by_layer), dashed);
  by_layer.linetype = "";
  EXPECT_EQ(doc.entity_dash_pattern(by_layer), dashed);
  by_layer.layer = "0";  // Continuous has no entry
  EXPECT_EQ(doc.entity_dash_pattern(by_layer), nullptr);
  by_layer.layer = "missing";
  EXPECT_EQ(doc.entity_dash_pattern(by_layer), nullptr);
}

TEST(DimensionStyleTable, LookupsAndCurrent) {
  DimensionStyleTable table = DimensionStyleTable::with_defaults();
  ASSERT_NE(table.get("standard"), nullptr);
  EXPECT_EQ(table.get("standard")->name, "Standard");
  EXPECT_TRUE(table.set_current("iso-25"));
  EXPECT_EQ(table.current, "ISO-25");
  EXPECT_FALSE(table.set_current("none"));
  EXPECT_EQ(table.current, "ISO-25");

  DimensionStyle over("ISO-25");
  over.arrows.arrow_size = 9.0;
  table.override_style = over;
  EXPECT_EQ(table.get("ISO-25")->arrows.arrow_size, 9.0);
  EXPECT_EQ(table.get("iso-25")->arrows.arrow_size, 2.5);

  DimensionStyleTable names;
  for (const char* n : {"b", "B", "a"}) names.styles.emplace(n, DimensionStyle(n));
  EXPECT_EQ(names.names(), (std::vector<std::string>{"B", "a", "b"}));
}

TEST(DimensionStyle, DefaultsOfNewStyle) {
  const DimensionStyle s("X");
  EXPECT_EQ(s.lines.baseline_spacing, 3.75);
  EXPECT_EQ(s.lines.dim_line_linetype, "ByBlock");
  EXPECT_EQ(s.lines.ext_beyond_dim, 1.25);
  EXPECT_EQ(s.lines.ext_origin_offset, 0.625);
  EXPECT_EQ(s.arrows.first, ArrowheadKind::ClosedFilled);
  EXPECT_EQ(s.arrows.radius_jog_angle, 45.0);
  EXPECT_EQ(s.text.text_style, "Standard");
  EXPECT_EQ(s.text.vertical, VerticalTextPosition::AboveLine);
  EXPECT_EQ(s.text.gap, 0.625);
  EXPECT_EQ(s.fit.fit_option, 3);
  EXPECT_EQ(s.primary_units.decimal_separator, U',');
  EXPECT_EQ(s.primary_units.zero_suppression, 8);
  EXPECT_EQ(s.primary_units.precision, 2);
  EXPECT_EQ(s.alternate_units.multiplier, 25.4);
  EXPECT_EQ(s.tolerances.precision, 4);
  EXPECT_EQ(vertical_text_position_to_dxf(VerticalTextPosition::AboveLine), 1);
  EXPECT_EQ(vertical_text_position_from_dxf(7), VerticalTextPosition::AboveLine);
  EXPECT_EQ(vertical_text_position_from_dxf(0), VerticalTextPosition::Centered);
}

TEST(DimensionStyle, ArrowheadNamesAndDimpost) {
  EXPECT_EQ(arrowhead_from_block_name("_oblique", std::nullopt, false), ArrowheadKind::Oblique);
  EXPECT_EQ(arrowhead_from_block_name("_DOT", "_BOX", true), ArrowheadKind::BoxFilled);
  EXPECT_EQ(arrowhead_from_block_name("_DOT", std::nullopt, true), ArrowheadKind::Dot);
  EXPECT_EQ(arrowhead_from_block_name("_RightAngle", std::nullopt, false), ArrowheadKind::RightAngle);
  EXPECT_EQ(arrowhead_from_block_name("", std::nullopt, false), ArrowheadKind::ClosedFilled);
  EXPECT_EQ(arrowhead_from_block_name("_WEIRD", std::nullopt, false), ArrowheadKind::ClosedFilled);
  EXPECT_EQ(arrowhead_block_name(ArrowheadKind::DatumTriangle), "_DATUMBLANK");

  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(split_dimpost("<>mm"), (Pair{"", "mm"}));
  EXPECT_EQ(split_dimpost("mm"), (Pair{"", "mm"}));
  EXPECT_EQ(split_dimpost("\xC3\x98<>"), (Pair{"\xC3\x98", ""}));
  EXPECT_EQ(split_dimpost(""), (Pair{"", ""}));
  EXPECT_EQ(text_font_or_default("  "), "simplex.shx");
  EXPECT_EQ(text_font_or_default("arial.ttf"), "arial.ttf");
}

TEST(TextStyles, LookupAndAddRules) {
  Document doc("d");
  EXPECT_NE(doc.text_styles.get("standard"), nullptr);

  TextStyle arial;
  arial.name = "STANDARD";
  arial.font = "arial.ttf";
  doc.add_text_style(arial);
  TextStyle placeholder;
  placeholder.name = "Standard";
  placeholder.font = "txt";
  doc.add_text_style(placeholder);
  ASSERT_EQ(doc.text_styles.styles.size(), 1u);
  EXPECT_EQ(doc.text_styles.styles.begin()->first, "STANDARD");
  EXPECT_EQ(doc.text_styles.styles.begin()->second.font, "arial.ttf");
  EXPECT_TRUE(doc.modified());

  TextStyle romans = placeholder;
  romans.font = "romans.shx";
  doc.add_text_style(romans);
  ASSERT_EQ(doc.text_styles.styles.size(), 1u);
  EXPECT_EQ(doc.text_styles.styles.begin()->first, "Standard");
}

TEST(AnnotationScales, DefaultsAndConfiguredList) {
  annotative::reset_for_tests();
  EXPECT_EQ(annotative::current_scale_name(), "1:1");
  auto list = annotative::scale_list();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0], (annotative::ScaleEntry{"1:1", 1.0}));
  EXPECT_EQ(list[6], (annotative::ScaleEntry{"1:100", 0.01}));
  EXPECT_EQ(list[9], (annotative::ScaleEntry{"10:1", 10.0}));
  annotative::set_scale_list({{"1:4", 0.25}});
  EXPECT_EQ(annotative::scale_list(), (std::vector<annotative::ScaleEntry>{{"1:4", 0.25}}));
  annotative::set_scale_list({});
  EXPECT_EQ(annotative::scale_list().size(), 10u);
  annotative::reset_for_tests();
}

TEST(CurrentProperties, StampsSevenFieldsFromTheSettings) {
  Document doc("d");
  doc.linetype_dashes["MYDASH"] = {1.0, -0.5};
  struct Case {
    std::uint16_t cecolor;
    std::int16_t celweight;
    const char* linetype;
    cad::entities::EntityColor color;
    float lineweight;
    cad::entities::LinePattern pattern;
  };
  using namespace cad::entities;
  const std::vector<Case> cases{
      {256, -1, "BYLAYER", ColorByLayer{}, -1.0f, {LinePatternKind::ByLayer, {}}},
      {0, 25, "byBlock", ColorByBlock{}, 0.25f, {LinePatternKind::ByBlock, {}}},
      {7, 0, "DASHED", ColorIndex{7}, 0.0f, {LinePatternKind::Dashed, {}}},
      {300, 0, "mydash", ColorByLayer{}, 0.0f, {LinePatternKind::Custom, {1.0, -0.5}}},
      {1, 0, "", ColorIndex{1}, 0.0f, {LinePatternKind::Continuous, {}}},
      {1, 0, "unknown", ColorIndex{1}, 0.0f, {LinePatternKind::Continuous, {}}},
  };
  for (const Case& c : cases) {
    doc.settings.cecolor = c.cecolor;
    doc.settings.celweight = c.celweight;
    doc.current_linetype = c.linetype;
    EntityProperties props;
    props.linetype = "KEEP";
    doc.apply_current_properties(props);
    EXPECT_EQ(props.color, c.color) << c.linetype;
    EXPECT_EQ(props.lineweight, c.lineweight) << c.linetype;
    EXPECT_EQ(props.linetype_pattern, c.pattern) << c.linetype;
    EXPECT_EQ(props.linetype, "KEEP");
    EXPECT_FALSE(props.paper_space);
  }
  doc.add_layout("Layout1");
  doc.switch_layout(1);
  EntityProperties paper;
  doc.apply_current_properties(paper);
  EXPECT_TRUE(paper.paper_space);
}

TEST(EntityProperties, CloneIsDeep) {
  auto a = test::segment(1, {0, 0}, {1, 1});
  a->properties_mut().xdata.push_back({"APP", {{1000, std::string("x")}}});
  auto b = a->clone_box();
  b->properties_mut().layer = "Other";
  b->properties_mut().xdata[0].values.clear();
  EXPECT_EQ(a->properties().layer, "0");
  EXPECT_EQ(a->properties().xdata[0].values.size(), 1u);
  EXPECT_EQ(b->id(), a->id());
  EXPECT_NE(cad::entities::entity_cast<test::TestSegment>(*b), nullptr);
  EXPECT_EQ(cad::entities::transparency_display(255), "90");
  EXPECT_EQ(cad::entities::transparency_display(0), "0 (opaque)");
}

}  // namespace
}  // namespace orvo::core::document
