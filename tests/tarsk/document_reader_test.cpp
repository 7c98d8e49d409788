// The lenient document reader: sections, recovery and counters.
#include "dxf_text.hpp"

#include "support/testdata.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

tarsk::DxfResult<tarsk::LenientReadResult> read(const std::string& text) { return tarsk::read_dxf_text(text); }

TEST(DocumentReader, EmptyFile) {
  auto r = read("");
  ASSERT_TRUE(r.has_value());
  EXPECT_TRUE(r->warnings.empty());
  EXPECT_EQ(r->skipped, 0u);
  EXPECT_EQ(r->document.layers.size(), 1u);
}

TEST(DocumentReader, AllSections) {
  const std::string text =
      dxf({{999, "comment"}, {0, "ENDSEC"}}) +
      section("header", dxf({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "40"}})) +
      section("CLASSES", dxf({{0, "CLASS"}, {1, "X"}, {90, "bad"}, {281, "1"}})) +
      section("TABLES", dxf({{0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {70, "1"}, {0, "LAYER"}, {2, "0"}, {5, "10"},
                             {62, "3"}, {0, "LTYPE"}, {2, "skipped"}, {0, "LAYER"}, {2, "Walls"}, {0, "ENDTAB"},
                             {0, "TABLE"}, {2, "BLOCK_RECORD"}, {0, "BLOCK_RECORD"}, {2, "*Model_Space"}, {5, "1F"},
                             {0, "ENDTAB"}})) +
      section("BLOCKS", dxf({{0, "BLOCK"}, {2, "B1"}, {5, "20"}, {0, "LINE"}, {0, "ENDBLK"}})) +
      section("ENTITIES", dxf({{0, "LINE"}, {5, "30"}})) + section("entities", dxf({{0, "CIRCLE"}})) +
      section("OBJECTS", dxf({{0, "DICTIONARY"}, {5, "C"}, {3, "ACAD_GROUP"}, {350, "D"}, {0, "DICTIONARY"}, {5, "D"}})) +
      section("FOO", dxf({{1, "x"}})) + section("ACDSDATA", dxf({{70, "2"}})) + dxf({{0, "EOF"}}) + "garbage\n";
  auto r = read(text);
  ASSERT_TRUE(r.has_value()) << r.error().to_string();
  EXPECT_TRUE(r->warnings.empty()) << r->warnings.front();
  const tarsk::DxfDocument& doc = r->document;
  EXPECT_EQ(doc.header.version, tarsk::DxfVersion::R2000);
  ASSERT_EQ(doc.classes.size(), 1u);
  EXPECT_TRUE(doc.classes[0].is_entity);
  EXPECT_EQ(doc.layers.size(), 2u);
  EXPECT_EQ(doc.layers.at("0").handle, 0x10u);
  EXPECT_EQ(doc.find_block_record("*MODEL_SPACE")->handle, 0x1Fu);
  EXPECT_EQ(doc.blocks.at("B1").entities.size(), 1u);
  EXPECT_EQ(doc.entities.size(), 2u);
  EXPECT_EQ(r->entity_count, 2u);
  EXPECT_EQ(doc.objects.root_handle, 0xCu);
  ASSERT_TRUE(doc.objects.items[0].as<tarsk::DxfObject::Dictionary>());
  EXPECT_EQ(doc.objects.items[0].as<tarsk::DxfObject::Dictionary>()->entries.size(), 1u);
  EXPECT_EQ(*doc.acdsdata_raw, "70\n2\n0\nENDSEC\n");
  EXPECT_EQ(doc.next_handle, 0x40u);   // the handle seed, above every handle read
}

TEST(DocumentReader, FailingSectionsBecomeWarnings) {
  const std::string text = section("HEADER", dxf({{9, "$LTSCALE"}, {40, "abc"}})) +
                           section("TABLES", dxf({{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "X"}, {62, "red"},
                                                  {0, "ENDTAB"}})) +
                           dxf({{0, "SECTION"}, {5, "1"}}) + section("ENTITIES", dxf({{0, "LINE"}}));
  auto r = read(text);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->warnings.size(), 3u);
  EXPECT_EQ(r->warnings[0], "Header error: Invalid value 'abc' for group code 40, expected f64 float");
  EXPECT_EQ(r->warnings[1], "Tables error: Invalid value 'red' for group code 62, expected i16 integer");
  EXPECT_EQ(r->warnings[2], "Section error: Parse error at line 32: Expected section name");
  EXPECT_EQ(r->section_errors, 1u);
  EXPECT_EQ(r->document.header.ltscale, 1.0);
  EXPECT_EQ(r->document.layers.size(), 1u);
  EXPECT_EQ(r->document.entities.size(), 1u);
}

TEST(DocumentReader, BadLinesBetweenSectionsAreRetried) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "bad\n";
  text += section("ENTITIES", dxf({{0, "LINE"}}));
  auto r = read(text);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0], "Line 101: Parse error at line 101: Invalid group code: 'bad'");
  EXPECT_EQ(r->skipped, 150u);
  EXPECT_EQ(r->document.entities.size(), 1u);
}

TEST(DocumentReader, DamagedEntityCostsOnlyItself) {
  const std::string text =
      section("ENTITIES", dxf({{0, "LINE"}, {0, "CIRCLE"}, {40, "x"}, {0, "ARC"}, {0, "TEXT"}, {1, "t"}}));
  auto r = read(text);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(r->document.entities.size(), 3u);
  EXPECT_EQ(r->skipped_entities, 1u);
  ASSERT_EQ(r->warnings.size(), 1u);
  EXPECT_EQ(r->warnings[0], "Line 7: CIRCLE entity skipped: Invalid value 'x' for group code 40, expected f64 float");
}

TEST(DocumentReader, MTextInBlockKeepsBlanksAtChunkBreaks) {
  const std::string text = section(
      "BLOCKS", dxf({{0, "BLOCK"}, {2, "B1"}, {0, "MTEXT"}, {8, "NOTES"}, {3, "two "}, {3, "words "}, {1, "here"},
                     {1001, "ACAD"}, {1000, "kept"}, {0, "ENDBLK"}}));
  auto r = read(text);
  ASSERT_TRUE(r.has_value());
  const tarsk::DxfBlock& b = r->document.blocks.at("B1");
  ASSERT_EQ(b.entities.size(), 1u);
  const auto* m = tarsk::entity_cast<tarsk::MText>(*b.entities[0]);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->content, "two words here");
  EXPECT_EQ(m->common.layer, "NOTES");
}

TEST(DocumentReader, RealDamagedFiles) {
  const auto dir = talvern::test::testdata_dir();
  if (!dir) GTEST_SKIP() << "test data not available";
  auto trash = tarsk::read_dxf_file(*dir / "dxf/damaged/R12_with_trash_beyond_EOF.dxf");
  ASSERT_TRUE(trash.has_value());
  EXPECT_TRUE(trash->warnings.empty());
  // Files another reader refuses for their structure (ENTITIES first, no HEADER) read here.
  for (const char* name : {"dxf/damaged/recover01.dxf", "dxf/damaged/recover02.dxf"}) {
    auto recover = tarsk::read_dxf_file(*dir / name);
    ASSERT_TRUE(recover.has_value()) << name;
    EXPECT_FALSE(recover->document.entities.empty()) << name;
  }
  auto missing = tarsk::read_dxf_file(*dir / "dxf/no_such_file.dxf");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().code(), tarsk::DxfErrc::Io);
}

}  // namespace
