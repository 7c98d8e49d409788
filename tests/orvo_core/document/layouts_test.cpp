#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/extents_filters.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

Layout paper_layout() {
  Document doc("d");
  doc.add_layout("Layout1");
  return doc.layouts[1];
}

TEST(PaperPlacement, DefaultPaperLayoutUsesLimitsAsPaper) {
  const PaperPlacement p = paper_layout().paper_placement();
  EXPECT_EQ(p.mode, "limits-as-paper");
  EXPECT_EQ(p.origin, (kit::Vec2{0, 0}));
  EXPECT_EQ(p.width, 420.0);
  EXPECT_EQ(p.height, 297.0);
  EXPECT_EQ(p.margin_left, 25.0);
}

TEST(PaperPlacement, InchUnitsAndTurnedSheets) {
  Layout l = paper_layout();
  l.paper_units = 0;
  l.paper_width = 297;
  l.paper_height = 210;
  EXPECT_NEAR(l.paper_placement().width, 11.69291, 1e-5);
  EXPECT_NEAR(l.paper_placement().height, 8.26772, 1e-5);

  Layout portrait = paper_layout();
  portrait.paper_width = 210;
  portrait.paper_height = 297;
  portrait.extents_min = {0, 0};
  portrait.extents_max = {290, 200};
  for (std::uint32_t rotation : {0u, 2u}) {
    portrait.plot_rotation = rotation;
    EXPECT_EQ(portrait.paper_placement().width, 297.0) << rotation;
  }
  for (std::uint32_t rotation : {1u, 3u}) {
    portrait.plot_rotation = rotation;
    EXPECT_EQ(portrait.paper_placement().width, 297.0) << rotation;  // always swapped
  }
  portrait.extents_max = {100, 50};  // not wider than 1.05 x pw
  portrait.plot_rotation = 0;
  EXPECT_EQ(portrait.paper_placement().width, 210.0);
}

TEST(PaperPlacement, TinyExtentsRankByMode) {
  Layout l = paper_layout();
  l.extents_max = {0.2, 0.2};
  EXPECT_EQ(l.paper_placement().mode, "limits-as-paper");
  l.limits_max = {5000, 5000};
  EXPECT_EQ(l.paper_placement().mode, "printable-at-origin");
  l.margin_left = l.margin_bottom = 0;
  EXPECT_EQ(l.paper_placement().mode, "wcs-origin");
}

TEST(SwitchLayout, CentresAnEmptyPaperLayoutOnItsSheet) {
  Document doc("d");
  doc.add_layout("Layout1");
  doc.selection.insert(EntityId{3});
  doc.switch_layout(5);  // out of range: nothing changes
  EXPECT_EQ(doc.current_layout, 0u);
  EXPECT_EQ(doc.selection.size(), 1u);

  doc.view.center = {7, 7};
  doc.switch_layout(1);
  EXPECT_EQ(doc.current_layout, 1u);
  EXPECT_EQ(doc.model_space, 0);
  EXPECT_EQ(doc.view.center, (kit::Vec2{210, 148.5}));
  EXPECT_FLOAT_EQ(doc.view.zoom, 800.0f / 297.0f * 0.9f);
  EXPECT_TRUE(doc.selection.empty());
  EXPECT_EQ(doc.selection_generation, 0u);
  EXPECT_EQ(doc.layouts[1].view.center, (kit::Vec2{210, 148.5}));

  doc.switch_layout(0);
  EXPECT_EQ(doc.view.center, (kit::Vec2{7, 7}));
  EXPECT_EQ(doc.model_space, 1);
}

TEST(SwitchLayout, CentresOnTheLayoutsOwnEntities) {
  Document doc("d");
  doc.add_layout("Layout1");
  doc.layouts[1].extents_max = doc.layouts[1].extents_min;  // no stored extents
  auto e = test::segment(1, {10, 10}, {30, 50});
  e->properties_mut().paper_space = true;
  doc.add_entity(std::move(e));
  auto other = test::segment(2, {1000, 1000}, {1001, 1001});
  other->properties_mut().paper_space = true;
  other->properties_mut().aux_text = "Layout9";
  doc.add_entity(std::move(other));
  EXPECT_FALSE(doc.current_layout_has_content());
  doc.switch_layout(1);
  EXPECT_TRUE(doc.current_layout_has_content());
  EXPECT_EQ(doc.view.center, (kit::Vec2{20, 30}));
  EXPECT_FLOAT_EQ(doc.view.zoom, 800.0f / 40.0f * 0.9f);
}

TEST(ExtentsFilters, VisibilityRules) {
  Document doc("d");
  Layer frozen;
  frozen.name = "Frozen";
  frozen.frozen = true;
  doc.layers.add(frozen);
  const VisibilityContext ctx = visibility_context(doc);
  EXPECT_TRUE(passes_visibility(ctx, *test::segment(1, {0, 0}, {1, 1})));
  auto on_frozen = test::segment(2, {0, 0}, {1, 1});
  on_frozen->properties_mut().layer = "frozen";
  EXPECT_FALSE(passes_visibility(ctx, *on_frozen));
  cad::entities::Line ray_line(EntityId{3}, 0, 0, 1, 1);
  ray_line.kind = cad::entities::LineKind::Ray;
  EXPECT_FALSE(passes_visibility(ctx, ray_line));
  auto extruded_line = test::segment(4, {0, 0}, {1, 1});
  extruded_line->properties_mut().extrusion = kit::Vec3{0, 0, -1};
  EXPECT_FALSE(passes_visibility(ctx, *extruded_line));
  auto extruded_circle = std::make_unique<cad::entities::Circle>(EntityId{5}, 0, 0, 1);
  extruded_circle->properties_mut().extrusion = kit::Vec3{0, 0, -1};
  EXPECT_TRUE(passes_visibility(ctx, *extruded_circle));
  EXPECT_FALSE(passes_visibility(ctx, cad::entities::Text(EntityId{6}, "  ", {0, 0}, 1)));
  // An MTEXT made only of codes is blank too.
  EXPECT_FALSE(passes_visibility(ctx, cad::entities::MText(EntityId{10}, {0, 0}, 1, "{\\fArial|b0;\\P }")));
  EXPECT_TRUE(passes_visibility(ctx, cad::entities::MText(EntityId{11}, {0, 0}, 1, "{\\fArial|b0;x}")));
  auto paper = test::segment(7, {0, 0}, {1, 1});
  paper->properties_mut().paper_space = true;
  EXPECT_FALSE(passes_visibility(ctx, *paper));

  EXPECT_FALSE(space_union(doc));
  doc.add_entity(std::move(paper));
  auto far = test::segment(8, {5, 5}, {9, 9});
  far->properties_mut().paper_space = true;
  doc.add_entity(std::move(far));
  auto ray = std::make_unique<cad::entities::Line>(EntityId{9}, -100, -100, 1, 1);
  ray->kind = cad::entities::LineKind::XLine;
  ray->properties_mut().paper_space = true;
  doc.add_entity(std::move(ray));
  const auto u = space_union(doc);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->min, (kit::Vec2{0, 0}));
  EXPECT_EQ(u->max, (kit::Vec2{9, 9}));
}

// The layout's own viewport and references to empty blocks are not content; the block-reference
// filter and the cache box iterator pick their records as asked.
TEST(ExtentsFilters, ViewportsBlocksAndCacheBoxes) {
  Document doc("d");
  BlockDefinition empty;
  empty.name = "EMPTY";
  doc.blocks["EMPTY"] = empty;
  BlockDefinition full;
  full.name = "FULL";
  full.entities.push_back(block::Point{});
  doc.blocks["FULL"] = full;
  const VisibilityContext ctx = visibility_context(doc);
  EXPECT_FALSE(passes_visibility(ctx, cad::entities::Insert(EntityId{1}, "EMPTY", 0, 0)));
  EXPECT_TRUE(passes_visibility(ctx, cad::entities::Insert(EntityId{2}, "FULL", 0, 0)));
  cad::entities::ViewportEntity sheet(EntityId{3}, {0, 0}, 10, 10);
  sheet.viewport_id = 1;
  EXPECT_FALSE(passes_visibility(ctx, sheet));
  sheet.viewport_id = 2;
  EXPECT_TRUE(passes_visibility(ctx, sheet));

  doc.add_entity(std::make_unique<cad::entities::Insert>(EntityId{1}, "EMPTY", 0, 0));
  doc.add_entity(std::make_unique<cad::entities::Insert>(EntityId{2}, "FULL", 0, 0));
  doc.add_entity(test::segment(4, {0, 0}, {1, 1}));
  EXPECT_EQ(block_reference_ids(doc, {"FULL"}), (std::vector<EntityId>{EntityId{2}}));

  std::vector<RenderCacheEntry> records(4);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].entity_id = EntityId{i + 1};
    records[i].bounds_min = {double(i), 0};
    records[i].bounds_max = {double(i) + 1, 1};
    records[i].layer_name = "0";
  }
  records[1].hidden = true;
  records[2].layer_name = "Off";
  records[3].paper_space = true;
  const auto boxes = cache_record_boxes(records, false, {EntityId{99}}, {"OFF"});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].min, (kit::Vec2{0, 0}));
  EXPECT_TRUE(cache_record_boxes(records, false, {EntityId{1}}, {"OFF"}).empty());
  EXPECT_EQ(cache_record_boxes(records, true, {}, {}).size(), 1u);
}

TEST(ViewPreset, ParsingAndVectors) {
  EXPECT_EQ(parse_view_preset("SWISO"), 6);
  EXPECT_EQ(parse_view_preset("Plan"), 0);
  EXPECT_EQ(parse_view_preset("iso"), std::nullopt);
  EXPECT_EQ(parse_view_preset("southwest"), std::nullopt);
  const ViewState top = default_view_for_preset(std::nullopt);
  EXPECT_EQ(top.right, (kit::Vec3{1, 0, 0}));
  EXPECT_EQ(top.up, (kit::Vec3{0, 1, 0}));
  EXPECT_EQ(top.azimuth, -std::numbers::pi / 2);
  const ViewState front = default_view_for_preset(2);
  EXPECT_NEAR(front.view.y, -1.0, 1e-12);
  EXPECT_NEAR(front.up.z, 1.0, 1e-12);
  EXPECT_EQ(default_view_for_preset(6).elevation, 0.6154797086703873);
  EXPECT_EQ(top.depth, 1000.0);
  EXPECT_EQ(top.max_zoom, 10000.0f);
}

}  // namespace
}  // namespace orvo::core::document
