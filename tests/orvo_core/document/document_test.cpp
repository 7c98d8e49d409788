#include <orvo/core/document/document.hpp>
#include <orvo/core/document/open_documents.hpp>

#include <gtest/gtest.h>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

TEST(DocumentDefaults, NewDocumentHoldsExactlyItsDefaults) {
  Document doc("Drawing1.dxf");
  EXPECT_EQ(doc.name, "Drawing1.dxf");
  EXPECT_FALSE(doc.file_path);
  EXPECT_FALSE(doc.modified());
  EXPECT_EQ(doc.epoch(), 0u);
  EXPECT_FALSE(doc.render_cache_valid());
  EXPECT_FALSE(doc.spatial_grid());
  EXPECT_TRUE(doc.entities().empty());

  ASSERT_EQ(doc.layers.layers.size(), 1u);
  const Layer& zero = doc.layers.layers[0];
  EXPECT_EQ(zero, Layer{});
  EXPECT_EQ(zero.name, "0");
  EXPECT_EQ(zero.linetype, "Continuous");
  EXPECT_EQ(zero.color, (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(zero.lineweight, 0.0f);
  EXPECT_TRUE(zero.on && zero.plottable && !zero.frozen && !zero.locked && !zero.transparency);
  EXPECT_EQ(doc.layers.current, "0");
  EXPECT_TRUE(doc.layers.states.empty());
  EXPECT_FALSE(doc.layers.previous);
  EXPECT_EQ(doc.layers.index.size(), 1u);

  ASSERT_EQ(doc.text_styles.styles.size(), 1u);
  const TextStyle* standard = doc.text_styles.get("STANDARD");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->font, "txt");
  EXPECT_EQ(standard->width_factor, 1.0);
  EXPECT_EQ(standard->height, 2.5);
  EXPECT_EQ(doc.text_styles.current, "STANDARD");

  EXPECT_EQ(doc.dimension_styles.names(), (std::vector<std::string>{"Annotative", "ISO-25", "Standard"}));
  EXPECT_EQ(doc.dimension_styles.current, "Standard");
  EXPECT_EQ(doc.dimension_styles.get("ISO-25")->description, "ISO standard dimension style");
  EXPECT_EQ(doc.dimension_styles.get("Annotative")->description, "Annotative dimension style");
  EXPECT_EQ(doc.dimension_styles.get("Standard")->description, "");
  EXPECT_EQ(*doc.dimension_styles.get("Standard"), DimensionStyle("Standard"));

  ASSERT_EQ(doc.ucs.systems.size(), 1u);
  EXPECT_EQ(doc.ucs.systems.at("WORLD"), UserCoordinateSystem::world());
  EXPECT_TRUE(doc.ucs.current.empty());
  EXPECT_TRUE(doc.ucs.history.empty());

  ASSERT_EQ(doc.layouts.size(), 1u);
  const Layout& model = doc.layouts[0];
  EXPECT_EQ(model.name, "Model");
  EXPECT_EQ(model.block_name, "*Model_Space");
  EXPECT_TRUE(model.is_model);
  EXPECT_EQ(model.tab_order, 0);
  EXPECT_EQ(model.paper_width, 297.0);
  EXPECT_EQ(model.paper_height, 210.0);
  EXPECT_EQ(model.margin_left, 10.0);
  EXPECT_EQ(model.extents_max, (kit::Vec2{0, 0}));
  EXPECT_EQ(model.limits_max, (kit::Vec2{420, 297}));
  EXPECT_EQ(doc.current_layout, 0u);
  EXPECT_EQ(doc.model_space, 1);

  EXPECT_EQ(doc.current_material, "Global");
  EXPECT_EQ(doc.materials.size(), 1u);
  EXPECT_TRUE(doc.blocks.empty() && doc.groups.empty() && doc.views.empty());
  EXPECT_EQ(doc.scales.size(), 10u);
  EXPECT_EQ(doc.current_linetype, "BYLAYER");
  EXPECT_EQ(doc.point_display_mode, 3);
  EXPECT_EQ(doc.point_display_size, 0.0);
  EXPECT_EQ(doc.next_constraint_id, 1u);
  EXPECT_FALSE(doc.data_links);
  EXPECT_FALSE(doc.partial_load_layers);
  EXPECT_EQ(doc.view.zoom, 5.0f);
  EXPECT_EQ(doc.view.view, (kit::Vec3{0, 0, 1}));

  EXPECT_EQ(doc.settings, DrawingSettings{});
  EXPECT_EQ(doc.settings.limmax, (kit::Vec2{420, 297}));
  EXPECT_EQ(doc.settings.osmode, 37);
  EXPECT_EQ(doc.settings.cecolor, 256);
  EXPECT_EQ(doc.settings.celweight, -1);
  EXPECT_EQ(doc.settings.lwdefault, 25);
  EXPECT_GT(doc.settings.extmin.x, doc.settings.extmax.x);

  EXPECT_EQ(doc.next_entity_id(), EntityId{1});
}

TEST(DocumentTables, BlocksAreExactGroupsIgnoreAsciiCase) {
  Document doc("d");
  BlockDefinition door;
  door.name = "Door";
  doc.blocks.emplace("Door", door);
  EXPECT_NE(doc.block("Door"), nullptr);
  EXPECT_EQ(doc.block("DOOR"), nullptr);
  EXPECT_FALSE(doc.remove_block("DOOR"));
  EXPECT_FALSE(doc.modified());
  EXPECT_TRUE(doc.remove_block("Door"));
  EXPECT_TRUE(doc.modified());

  Document doc2("d");
  doc2.groups["MixedCase"] = {EntityId{1}};
  EXPECT_FALSE(doc2.remove_group("other"));
  EXPECT_TRUE(doc2.remove_group("MIXEDCASE"));
  EXPECT_TRUE(doc2.groups.empty());
  EXPECT_TRUE(doc2.modified());
}

TEST(DocumentTables, CurrentUcsFallsBackToWorld) {
  Document doc("d");
  EXPECT_EQ(doc.current_ucs().name, "WORLD");
  UserCoordinateSystem mine{.name = "MINE", .origin = {1, 2, 3}, .x_axis = {1, 0, 0}, .y_axis = {0, 1, 0}, .flags = 0};
  doc.ucs.systems.emplace("MINE", mine);
  doc.ucs.current = "MINE";
  EXPECT_EQ(doc.current_ucs(), mine);
  doc.ucs.current = "GONE";
  EXPECT_EQ(doc.current_ucs(), UserCoordinateSystem::world());
}

TEST(DocumentTables, AddLayoutNumbersBlocksAndTabs) {
  Document doc("d");
  EXPECT_EQ(doc.add_layout("Layout1"), 1u);
  EXPECT_EQ(doc.add_layout("Layout2"), 2u);
  EXPECT_EQ(doc.layouts[1].block_name, "*Paper_Space0");
  EXPECT_EQ(doc.layouts[2].block_name, "*Paper_Space1");
  EXPECT_EQ(doc.layouts[1].tab_order, 1);
  EXPECT_EQ(doc.layouts[2].tab_order, 2);
  EXPECT_FALSE(doc.layouts[1].is_model);
  EXPECT_EQ(doc.layouts[1].paper_width, 420.0);
  EXPECT_EQ(doc.layouts[1].margin_left, 25.0);
  EXPECT_EQ(doc.layouts[1].extents_max, (kit::Vec2{420, 297}));
  EXPECT_TRUE(doc.modified());
}

TEST(DocumentConstraints, ParametersAreNamedPerPrefixSkippingTakenNames) {
  Document doc("d");
  EXPECT_EQ(doc.add_dimensional_constraint({.kind = 1, .value = 10.0, .geometry = {}}), 1u);
  doc.add_dimensional_constraint({.kind = 2, .value = 12.5, .geometry = {}});
  doc.drawing_parameters.push_back({"d3", "7", std::nullopt});
  doc.add_dimensional_constraint({.kind = 1, .value = 25.0000000001, .geometry = {}});
  doc.add_dimensional_constraint({.kind = 15, .value = 3.0, .geometry = {}});
  ASSERT_EQ(doc.drawing_parameters.size(), 5u);
  EXPECT_EQ(doc.drawing_parameters[0].name, "d1");
  EXPECT_EQ(doc.drawing_parameters[1].name, "d2");
  EXPECT_EQ(doc.drawing_parameters[1].expression, "12.5");
  EXPECT_EQ(doc.drawing_parameters[3].name, "d4");
  EXPECT_EQ(doc.drawing_parameters[3].expression, "25");
  EXPECT_EQ(doc.drawing_parameters[3].constraint_id, 3u);
  EXPECT_EQ(doc.parameter_counters.at("d"), 5u);
  EXPECT_EQ(doc.drawing_parameters[4].name, "rad1");
  EXPECT_EQ(doc.next_constraint_id, 5u);
}

TEST(DocumentOops, RestoresNewestBatchUnderFreshIds) {
  Document doc("d");
  doc.oops();  // nothing to restore
  EXPECT_EQ(doc.epoch(), 0u);
  doc.add_entity(test::segment(7, {0, 0}, {1, 1}));
  std::vector<std::unique_ptr<cad::entities::Entity>> batch;
  batch.push_back(test::segment(3, {0, 0}, {2, 2}));
  doc.erased_batches.push_back(std::move(batch));
  EXPECT_EQ(doc.next_entity_id(), EntityId{8});  // handed out in between
  doc.oops();
  EXPECT_TRUE(doc.erased_batches.empty());
  EXPECT_NE(doc.entity(EntityId{9}), nullptr);
  EXPECT_EQ(doc.entity(EntityId{3}), nullptr);
}

}  // namespace
}  // namespace orvo::core::document

namespace orvo::core::document {
namespace {

TEST(OpenDocuments, NewDrawingsAreNumberedAndActive) {
  OpenDocuments docs;
  EXPECT_EQ(docs.active_document(), nullptr);
  Document& first = docs.new_drawing();
  Document& second = docs.new_drawing();
  EXPECT_EQ(first.name, "Drawing1");
  EXPECT_EQ(second.name, "Drawing2");
  EXPECT_EQ(docs.active, 1u);
  EXPECT_EQ(docs.active_document(), &second);
  ASSERT_EQ(second.layouts.size(), 3u);
  EXPECT_EQ(second.layouts[1].name, "Layout1");
  EXPECT_EQ(second.layouts[2].name, "Layout2");
  EXPECT_FALSE(second.modified());
  docs.active = 7;
  EXPECT_EQ(docs.active_document(), nullptr);
  const SharedDocuments shared = std::make_shared<kit::RwLock<OpenDocuments>>();
  shared->write()->new_drawing();
  EXPECT_EQ(shared->read()->documents.size(), 1u);
}

}  // namespace
}  // namespace orvo::core::document
