#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/import_services.hpp>
#include <orvo/core/document/style_refresh.hpp>

#include <gtest/gtest.h>

#include "test_entities.hpp"

namespace orvo::core::document {
namespace {

using cad::entities::EntityId;
namespace ent = cad::entities;

TEST(DocumentUcs, CurrentNameAndHistory) {
  Document doc("d");
  UserCoordinateSystem front;
  front.name = "Front";
  doc.ucs.systems["Front"] = front;
  EXPECT_TRUE(doc.set_current_ucs("Front"));
  EXPECT_EQ(doc.current_ucs().name, "Front");
  EXPECT_TRUE(doc.modified());
  EXPECT_FALSE(doc.set_current_ucs("front"));  // table names are exact
  EXPECT_EQ(doc.ucs.history, (std::vector<std::string>{""}));
  EXPECT_TRUE(doc.set_current_ucs("WoRlD"));
  EXPECT_EQ(doc.ucs.current, "");
  EXPECT_EQ(doc.current_ucs().name, "WORLD");
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(doc.set_current_ucs(i % 2 ? "Front" : ""));
  ASSERT_EQ(doc.ucs.history.size(), 10u);
  EXPECT_EQ(doc.ucs.history.back(), "Front");  // the current one is recorded again
  doc.push_ucs_history();
  EXPECT_EQ(doc.ucs.current, "");
}

TEST(DocumentGroups, MembersOnceInOrder) {
  Document doc("d");
  doc.add_group("G", {EntityId{1}});
  EXPECT_TRUE(doc.groups.empty());
  doc.add_entity(test::segment(1, {0, 0}, {1, 1}));
  doc.add_entity(test::segment(2, {0, 0}, {1, 1}));
  doc.mark_saved();
  doc.add_group("G", {EntityId{9}});
  EXPECT_TRUE(doc.groups.empty());
  EXPECT_FALSE(doc.modified());
  doc.add_group("G", {EntityId{2}, EntityId{9}, EntityId{1}, EntityId{2}});
  EXPECT_EQ(doc.groups.at("G"), (std::vector<EntityId>{EntityId{2}, EntityId{1}}));
  doc.add_group("G", {EntityId{1}});
  doc.add_group("g", {EntityId{2}});
  EXPECT_EQ(doc.groups.at("G"), (std::vector<EntityId>{EntityId{1}}));
  EXPECT_EQ(doc.groups.size(), 2u);
  EXPECT_TRUE(doc.modified());
}

TEST(StyleRefresh, DimensionsTextsAndEveryMap) {
  Document doc("d");
  auto named = std::make_unique<ent::Dimension>(EntityId{1});
  named->style_name = "iso-25";
  auto plain = std::make_unique<ent::Dimension>(EntityId{2});
  plain->style_values = {9, 9, 9, 9};
  auto unknown = std::make_unique<ent::Dimension>(EntityId{3});
  unknown->style_name = "Nope";
  unknown->style_values = {7, 7, 7, 7};
  doc.add_entity(std::move(named));
  doc.add_entity(std::move(plain));
  doc.add_entity(std::move(unknown));
  auto paper_text = std::make_unique<ent::Text>(EntityId{4}, "a", ent::Point2{0, 0}, 1);
  paper_text->style = "Notes";
  doc.paper_entities.emplace(EntityId{4}, std::move(paper_text));
  auto layout_mtext = std::make_unique<ent::MText>(EntityId{5}, ent::Point2{0, 0}, 1, "m");
  layout_mtext->style = "Notes";
  doc.layout_entities["Layout1"].emplace(EntityId{5}, std::move(layout_mtext));
  auto lost = std::make_unique<ent::Text>(EntityId{6}, "b", ent::Point2{0, 0}, 1);
  lost->style = "Gone";
  lost->style_code = 3;
  doc.add_entity(std::move(lost));

  const std::map<std::string, StyleValues> values{{"ISO-25", {1, 2, 3, 4}}};
  TextStyle notes;
  notes.name = "NOTES";
  notes.font = "romans.shx";
  notes.width_factor = -1;
  const auto lookup = text_style_lookup_map({{"NOTES", notes}});
  EXPECT_EQ(lookup.at("notes"), (std::pair<std::string, double>{"romans.shx", 1.0}));
  doc.apply_to_entity_maps([&](EntityMap& map) {
    apply_dimension_style_values(map, values, kDefaultDimensionValues);
    refresh_text_style_references(map, {{"notes", "romans"}}, {{"notes", 7}}, lookup);
  });
  const auto dim = [&](std::uint64_t id) { return ent::entity_cast<ent::Dimension>(*doc.entity(EntityId{id}))->style_values; };
  EXPECT_EQ(dim(1), (StyleValues{1, 2, 3, 4}));
  EXPECT_EQ(dim(2), kDefaultDimensionValues);
  EXPECT_EQ(dim(3), (StyleValues{7, 7, 7, 7}));
  EXPECT_EQ(ent::entity_cast<ent::Text>(*doc.paper_entities.at(EntityId{4}))->style_code, 7);
  const auto* m = ent::entity_cast<ent::MText>(*doc.layout_entities["Layout1"].at(EntityId{5}));
  EXPECT_EQ(m->font, "romans");
  EXPECT_EQ(m->width_factor, 1.0);
  EXPECT_EQ(ent::entity_cast<ent::Text>(*doc.entity(EntityId{6}))->style_code, 0);
}

TEST(ImportServices, XclipRecord) {
  ent::Insert ins(EntityId{1}, "B", 0, 0);
  ins.properties_mut().xdata = {{"ORVO_XCLIP", {}}, {"OTHER", {}}, {"ORVO_XCLIP", {}}};
  write_xclip_xdata(ins);
  ASSERT_EQ(ins.properties().xdata.size(), 1u);  // both stale blocks gone, no new one
  EXPECT_EQ(ins.properties().xdata[0].app_name, "OTHER");
  ins.clip_boundary = {{0, 0}, {2, 3}};
  ins.clip_inverted = true;
  write_xclip_xdata(ins);
  ASSERT_EQ(ins.properties().xdata.size(), 2u);
  const auto& g = ins.properties().xdata[1];
  ASSERT_EQ(g.values.size(), 3u);
  EXPECT_EQ(std::get<std::int16_t>(g.values[0].value), 4);
  EXPECT_EQ(std::get<kit::Vec3>(g.values[2].value), (kit::Vec3{2, 3, 0}));
}

TEST(ImportServices, FieldIndexAcdsdataAndOverrides) {
  EXPECT_EQ(field::replace_field_index("plain", {"x"}), std::nullopt);
  EXPECT_EQ(field::replace_field_index("A%<\\_FldIdx 0>%B%<\\_FldIdx 2>%C%<\\_FldIdx 1>%", {"v0", "  ", "v2"}),
            "A%<v0>%B%<v2>%C%<\\_FldIdx 1>%");

  const std::vector<AcdsdataRecord> records{{"a", "ASM BinaryFil"}, {"b", "ASM BinaryFile"}, {"c", "text"},
                                            {"d", "ACIS BinaryFile..."}};
  AcisRecordWalk walk(records);
  EXPECT_EQ(walk.next()->identifier, "b");
  EXPECT_EQ(walk.next()->identifier, "d");
  EXPECT_EQ(walk.next(), nullptr);

  using V = ent::XDataValue;
  const std::vector<ent::XDataGroup> xdata{
      {"OTHER", {V{1000, std::string("DSTYLE")}, V{1070, std::int16_t{40}}, V{1040, 9.0}}},
      {"acad",
       {V{1000, std::string("DSTYLE")}, V{1002, std::string("{")}, V{1070, std::int16_t{40}}, V{1040, 2.5},
        V{1070, std::int16_t{77}}, V{1070, std::int16_t{1}}, V{1040, 3.0}, V{1070, std::int16_t{41}},
        V{1000, std::string("x")}, V{1040, 8.0}, V{1070, std::int16_t{40}}, V{1040, 5.0}, V{1002, std::string("}")},
        V{1070, std::int16_t{42}}, V{1040, 1.0}}},
  };
  EXPECT_EQ(read_dstyle_overrides(xdata), (std::map<std::int16_t, double>{{40, 5.0}, {77, 1.0}}));

  EXPECT_EQ(parse_handle(" +1aF "), 0x1AFu);
  EXPECT_EQ(parse_handle("+"), std::nullopt);
  EXPECT_EQ(parse_handle("-1"), std::nullopt);
  EXPECT_EQ(parse_handle("00000000000000001"), 1u);
  EXPECT_EQ(parse_handle("10000000000000000"), std::nullopt);
  Document doc("d");
  auto dim = std::make_unique<ent::Dimension>(EntityId{3});
  dim->properties_mut().handle = "2A";
  doc.add_entity(std::move(dim));
  auto seg = test::segment(4, {0, 0}, {1, 1});
  seg->properties_mut().handle = "2B";
  doc.add_entity(std::move(seg));
  const auto found = dimension_xdata_by_handle(doc.entities(), {{0x2A, {V{1000, std::string("v")}}}, {0x2B, {}}});
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].first, EntityId{3});
}

}  // namespace
}  // namespace orvo::core::document
