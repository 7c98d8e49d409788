// Table names of the old form for R14 and older files, and the references that follow them.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/legacy_names.hpp>
#include <tarsk/writer/writer.hpp>

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk::writer::detail::legacy_table_name;
using tarsk::writer::detail::unique_table_name;

TEST(LegacyNames, OldForm) {
  const std::vector<std::tuple<std::string, bool, bool, std::string>> cases{
      {"Wall A", false, false, "Wall_A"},
      {"Wall A", false, true, "WALL_A"},
      {"Continuous", false, true, "CONTINUOUS"},
      {"*Model_Space", true, false, "*Model_Space"},
      {"*Model_Space", true, true, "*MODEL_SPACE"},
      {"*D12", true, true, "*D12"},
      {"**Layer", false, false, "Layer"},
      {"a*b", false, false, "a_b"},
      {"K\xC3\xBC" "che", false, false, "K\xC3\xBC" "che"},             // letters beyond ASCII stay
      {"K\xC3\xBC" "che", false, true, "K\xC3\x9C" "CHE"},
      {"a\xC2\xB0" "b", false, false, "a_b"},                           // a degree sign is no letter
      {std::string(40, 'x'), false, false, std::string(31, 'x')},
      // Nothing left is no name: the placeholder keeps the record.
      {"**", false, false, "_"},
      {"", false, true, "_"},
  };
  for (const auto& [name, asterisks, upper, expected] : cases) {
    EXPECT_EQ(legacy_table_name(name, asterisks, upper), expected) << name;
  }
  EXPECT_EQ(unique_table_name("WALL", {"WALL"}), "WALL_1");
  EXPECT_EQ(unique_table_name("WALL", {"WALL", "WALL_1"}), "WALL_2");
  EXPECT_EQ(unique_table_name(std::string(31, 'x'), {std::string(31, 'x')}), std::string(29, 'x') + "_1");
}

// Renamed records take their references with them; the caller's drawing keeps its names.
TEST(LegacyNames, ReferencesFollowAndTheDrawingIsLeftAlone) {
  DxfDocument doc;
  // Three names with one old form (names equal but for letter case are one layer already).
  for (const char* name : {"Wall A", "Wall.A", "Wall_A"}) {
    DxfLayer layer;
    layer.name = name;
    doc.add_layer(layer);
  }
  doc.header.clayer = "Wall A";
  Line line;
  line.common.layer = "Wall A";
  doc.entities.push_back(make_entity(line));
  DxfBlock block;
  block.name = "door leaf";
  Circle circle;
  circle.common.layer = "Wall_A";
  block.entities.push_back(make_entity(circle));
  doc.add_block(std::move(block));
  Insert insert;
  insert.block_name = "door leaf";
  insert.common.layer = "Wall.A";
  doc.entities.push_back(make_entity(insert));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(doc.layers.contains("Wall A"));
  EXPECT_EQ(doc.header.clayer, "Wall A");
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const DxfDocument& d = back->document;
  for (const char* name : {"WALL_A", "WALL_A_1", "WALL_A_2"}) EXPECT_TRUE(d.layers.contains(name)) << name;
  EXPECT_EQ(d.header.clayer, "WALL_A");
  ASSERT_EQ(d.entities.size(), 2u);
  EXPECT_EQ(d.entities[0]->layer(), "WALL_A");
  const Insert* read_insert = entity_cast<Insert>(*d.entities[1]);
  ASSERT_TRUE(read_insert);
  EXPECT_EQ(read_insert->block_name, "DOOR_LEAF");
  EXPECT_EQ(read_insert->common.layer, "WALL_A_1");   // names are taken in byte order
  ASSERT_TRUE(d.has_block("DOOR_LEAF"));
  EXPECT_EQ(d.blocks.at("DOOR_LEAF").entities.at(0)->layer(), "WALL_A_2");
}

}  // namespace
