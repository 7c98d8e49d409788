// The DWG document's staging and lookups: handles, the unchanged save, view patches, paper-space
// viewports, model-space deletions, ACIS data of the AcDs section and FIELD objects.

#include <brenk/document.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using brenk::DwgDocument;
using brenk::DwgVersion;
using namespace brenk::entities;

TEST(DwgDocument, UnchangedSaveGivesTheBytesRead) {
  auto path = talvern::test::testdata_path("dwg/sample_2000.dwg");
  if (!path) GTEST_SKIP() << "test data not available";
  auto bytes = kit::read_file(*path);
  ASSERT_TRUE(bytes);
  auto header = brenk::reader::read_file_header(*bytes);
  ASSERT_TRUE(header);
  auto doc = brenk::sections::read_dwg_document(*header, *bytes);
  ASSERT_TRUE(doc);
  auto saved = doc->to_bytes();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, *bytes);

  DwgDocument empty;
  auto refused = empty.to_bytes();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(),
            "not implemented: nothing to serialize: build a from-scratch drawing with DwgDocument::new(version) "
            "(embedded-template base) and add_entity / staging — to_bytes then routes through the append path");
}

TEST(DwgDocument, StagedContentIsRefusedWithItsReason) {
  auto path = talvern::test::testdata_path("dwg/sample_2000.dwg");
  if (!path) GTEST_SKIP() << "test data not available";
  auto bytes = kit::read_file(*path);
  ASSERT_TRUE(bytes);
  auto header = brenk::reader::read_file_header(*bytes);
  ASSERT_TRUE(header);
  auto doc = brenk::sections::read_dwg_document(*header, *bytes);
  ASSERT_TRUE(doc);
  doc->add_entity(DwgLine{});
  auto refused = doc->to_bytes();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "not implemented: append writer for R2000");
  // Nothing staged again: the bytes read come back.
  doc->staged_entities.clear();
  auto saved = doc->to_bytes();
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, *bytes);
}

TEST(DwgDocument, HandlesFromTheSeededCounter) {
  DwgDocument doc;
  doc.header_vars.emplace();
  doc.header_vars->handseed = 0x200;
  DwgLine existing;
  existing.header.handle = 0x150;
  doc.entities.emplace_back(existing);
  doc.sync_next_handle();
  EXPECT_EQ(doc.next_handle, 0x200U);
  doc.header_vars->handseed = 0x100;
  doc.sync_next_handle();
  EXPECT_EQ(doc.next_handle, 0x200U);  // never goes down

  EXPECT_EQ(doc.add_entity(DwgLine{}), 0x200U);
  EXPECT_EQ(doc.add_entity(DwgCircle{}), 0x201U);
  ASSERT_EQ(doc.staged_entities.size(), 2U);
  EXPECT_EQ(common(doc.entities.back()).handle, 0x201U);
  EXPECT_EQ(common(doc.staged_entities.front()).handle, 0x200U);
}

TEST(DwgDocument, ModelSpaceDeletions) {
  DwgDocument doc;
  auto entity = [](std::uint64_t handle, std::uint8_t mode) {
    DwgLine l;
    l.header.handle = handle;
    l.header.entity_mode = mode;
    return DwgEntity(l);
  };
  doc.entities = {entity(0xA, 1), entity(0xB, 2), entity(0xD, 1), entity(0xD, 2)};
  doc.pending_deletions = {0xA, 0xB, 0xC, 0xD};
  EXPECT_EQ(brenk::collect_model_space_handles(doc), (std::vector<std::uint64_t>{0xB, 0xD}));
}

TEST(DwgDocument, ActiveViewPatchKeepsTheFileValues) {
  DwgDocument doc;
  brenk::VportRecord active;
  active.name = "*ACTIVE";
  active.view_center = {1, 2};
  active.view_height = 5;
  doc.vports.emplace_back(0x29, active);
  doc.set_active_view(10, 20, 0);
  EXPECT_TRUE(doc.record_patches.empty());
  doc.set_active_view(10, 20, 30);
  doc.set_active_view(11, 21, 31);
  ASSERT_EQ(doc.record_patches.size(), 1U);
  const auto& p = doc.record_patches.front();
  EXPECT_EQ(p.handle, 0x29U);
  EXPECT_EQ(p.old_center_x, 1);
  EXPECT_EQ(p.new_center_x, 11);
  EXPECT_EQ(p.old_height, 5);
  EXPECT_EQ(p.new_height, 31);
}

TEST(DwgDocument, PaperViewportsByTargetVersion) {
  DwgDocument doc;
  doc.next_handle = 0x40;
  const std::vector<std::uint64_t> frozen{1, 2, 3};
  doc.add_paper_viewport(DwgVersion::R14, {}, 10, 10, 0, 0, 10, 0, 0x10, frozen);
  EXPECT_TRUE(doc.staged_paper_viewports.empty());
  EXPECT_TRUE(doc.staged_paper_entities.empty());
  doc.add_paper_viewport(DwgVersion::R2000, {}, 10, 10, 0, 0, 10, 0, 0x10, frozen);
  ASSERT_EQ(doc.staged_paper_viewports.size(), 1U);
  EXPECT_EQ(doc.staged_paper_viewports[0].frozen_layer_count, 3U);
  doc.add_paper_viewport(DwgVersion::R2018, {}, 10, 10, 0, 0, 10, 0, 0x10, frozen);
  ASSERT_EQ(doc.staged_paper_entities.size(), 1U);
  EXPECT_EQ(doc.next_handle, 0x41U);
  EXPECT_EQ(std::get<DwgViewport>(doc.staged_paper_entities[0].first).tail_bits.size(), 80U);
}

TEST(DwgDocument, AcisBlobsRunFromMarkerToMarker) {
  DwgDocument doc;
  std::vector<std::uint8_t> bytes(600, 'x');
  std::memcpy(bytes.data() + 100, "ASM BinaryFile", 14);
  std::memcpy(bytes.data() + 400, "ACIS BinaryFile", 15);
  std::memcpy(bytes.data() + 590, "ASM BinaryFile", 10);  // cut: no marker
  doc.acds_data = bytes;
  const auto blobs = brenk::acis_blobs(doc);
  ASSERT_EQ(blobs.size(), 2U);
  EXPECT_EQ(blobs[0].size(), 300U);
  EXPECT_EQ(blobs[1].size(), 200U);
}

// Every FIELD object of the drawing that holds them reads, with its evaluator and code.
TEST(DwgDocument, FieldObjectsOfRealDrawings) {
  std::size_t fields = 0;
  for (const char* rel : {"dwg/2000_TS1.dwg"}) {
    auto path = talvern::test::testdata_path(rel);
    if (!path) GTEST_SKIP() << "test data not available";
    auto bytes = kit::read_file(*path);
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc);
    for (const auto& f : brenk::decode_field_objects(*doc)) {
      EXPECT_NE(f.handle, 0U);
      EXPECT_FALSE(f.evaluator_id.empty()) << rel;
      EXPECT_FALSE(f.field_code.empty());
      ++fields;
    }
  }
  EXPECT_EQ(fields, 4U);
}

}  // namespace
