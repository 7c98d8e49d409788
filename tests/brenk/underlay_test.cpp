// Underlays read back from the records the document keeps raw, and their definitions. The
// expected values are those of the drawing's DXF copy (2004_Underlay.dxf).

#include <brenk/document.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/reader/underlay.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include "testdata_dwg.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <span>

namespace {

using namespace brenk::entities;
using brenk::reader::DwgUnderlay;

std::optional<brenk::DwgDocument> read(const std::string& relative) { return talvern::test::read_testdata_dwg(relative); }

// The raw records of the drawing's underlays, by handle.
std::map<std::uint64_t, const DwgUnknown*> underlay_records(const brenk::DwgDocument& doc) {
  std::map<std::uint64_t, const DwgUnknown*> out;
  for (const DwgEntity& e : doc.entities) {
    const auto* u = std::get_if<DwgUnknown>(&e);
    if (u == nullptr || !u->raw) continue;
    const auto* c = doc.classes.find(u->type_code);
    if (c != nullptr && brenk::reader::is_underlay_class(c->dxf_name)) out.emplace(u->header.handle, u);
  }
  return out;
}

TEST(DwgUnderlay, FieldsOfRealUnderlaysMatchTheDxfCopy) {
  auto doc = read("dwg/2004_Underlay.dwg");
  if (!doc) GTEST_SKIP() << "test data not available: dwg/2004_Underlay.dwg";
  const auto records = underlay_records(*doc);
  ASSERT_EQ(records.size(), 3u);
  struct Expected {
    std::uint64_t handle;
    double x, y, scale, rotation_degrees;
    int flags, contrast, fade;
    std::size_t clip_points;
  };
  const Expected cases[] = {
      {0x276, 1508.487568332031, 1954.811392707071, 1.1, 5.0, 30, 67, 12, 6},
      {0x405, 1516.597972682245, 1953.917302167138, 1.1, 0.0, 31, 69, 33, 11},
      {0x406, 1503.050152518346, 1952.07702599187, 1.1, 10.0, 27, 59, 45, 11},
  };
  for (const Expected& c : cases) {
    ASSERT_TRUE(records.contains(c.handle)) << std::hex << c.handle;
    const auto u = brenk::reader::read_underlay(*records.at(c.handle)->raw, doc->version);
    ASSERT_TRUE(u) << std::hex << c.handle;
    EXPECT_NEAR(u->insertion_point.x, c.x, 1e-9);
    EXPECT_NEAR(u->insertion_point.y, c.y, 1e-9);
    EXPECT_NEAR(u->scale.x, c.scale, 1e-12);
    EXPECT_NEAR(u->scale.z, c.scale, 1e-12);
    EXPECT_NEAR(u->rotation, c.rotation_degrees * std::numbers::pi / 180.0, 1e-12);
    EXPECT_EQ(u->normal.z, 1.0);
    EXPECT_EQ(u->flags, c.flags);
    EXPECT_EQ(u->contrast, c.contrast);
    EXPECT_EQ(u->fade, c.fade);
    EXPECT_EQ(u->clip_boundary.size(), c.clip_points);
    EXPECT_EQ(u->definition_handle, 0x275u);
  }
  // The first clip point of the second underlay, as its DXF copy holds it.
  const auto second = brenk::reader::read_underlay(*records.at(0x405)->raw, doc->version);
  ASSERT_TRUE(second && !second->clip_boundary.empty());
  EXPECT_NEAR(second->clip_boundary[0].x, 0.3549294727022243, 1e-12);
  EXPECT_NEAR(second->clip_boundary[0].y, 1.093536661750931, 1e-12);

  ASSERT_EQ(doc->underlay_defs.size(), 1u);
  EXPECT_EQ(doc->underlay_defs[0].first, 0x275u);
  EXPECT_EQ(doc->underlay_defs[0].second.class_name, "PDFDEFINITION");
  EXPECT_EQ(doc->underlay_defs[0].second.file_path, "../../../dxf.pdf");
  EXPECT_EQ(doc->underlay_defs[0].second.sheet_name, "1");
}

// Every later version stores the same fields: the R2018 sample's underlay and its definition.
TEST(DwgUnderlay, LaterVersionsReadTheSame) {
  auto doc = read("dwg/sample_AC1032.dwg");
  if (!doc) GTEST_SKIP() << "test data not available: dwg/sample_AC1032.dwg";
  const auto records = underlay_records(*doc);
  ASSERT_EQ(records.size(), 1u);
  const auto u = brenk::reader::read_underlay(*records.begin()->second->raw, doc->version);
  ASSERT_TRUE(u);
  EXPECT_EQ(u->flags, 3);
  EXPECT_EQ(u->contrast, 100);
  EXPECT_EQ(u->scale.x, 1.0);
  ASSERT_EQ(doc->underlay_defs.size(), 1u);
  EXPECT_EQ(u->definition_handle, doc->underlay_defs[0].first);
  EXPECT_EQ(doc->underlay_defs[0].second.file_path, "..\\pdf-definition.pdf");
}

// A record cut short, or with a clip count past its bytes, is refused rather than read on.
TEST(DwgUnderlay, DamagedRecordsAreRefused) {
  auto doc = read("dwg/2004_Underlay.dwg");
  if (!doc) GTEST_SKIP() << "test data not available: dwg/2004_Underlay.dwg";
  const auto records = underlay_records(*doc);
  ASSERT_FALSE(records.empty());
  const std::vector<std::uint8_t>& raw = *records.begin()->second->raw;
  for (std::size_t n : {std::size_t{0}, std::size_t{5}, raw.size() / 3, raw.size() / 2}) {
    EXPECT_FALSE(brenk::reader::read_underlay(std::span(raw).first(n), doc->version)) << n;
  }
  // Every byte of the body flipped in turn: whatever reads must not crash.
  for (std::size_t i = 8; i < raw.size(); ++i) {
    std::vector<std::uint8_t> damaged = raw;
    damaged[i] ^= 0xFF;
    (void)brenk::reader::read_underlay(damaged, doc->version);
  }
}

}  // namespace
