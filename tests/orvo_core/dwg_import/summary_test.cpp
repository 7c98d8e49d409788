// The drawing summary of real DWG files: the summary section from R2004 on, DWGPROPS before.

#include <orvo/cad/dwg/import.hpp>
#include <orvo/cad/dwg/summary.hpp>

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace dwg = orvo::cad::dwg;

TEST(DwgSummary, EveryDrawingWithASummaryGivesIt) {
  const auto root = talvern::test::testdata_dir();
  if (!root || !std::filesystem::is_directory(*root / "dwg")) GTEST_SKIP() << "test data not available: dwg/";
  int from_section = 0, from_record = 0;
  for (const auto& entry : std::filesystem::directory_iterator(*root / "dwg")) {
    auto bytes = kit::read_file(entry.path());
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header);
    auto source = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(source);
    orvo::core::document::Document doc("t");
    doc.summary.title = "before";
    const bool found = dwg::import_drawing_summary(*source, doc);
    bool has_record = false;
    for (const auto& [h, d] : source->dictionaries) {
      for (const auto& [name, e] : d.entries) has_record = has_record || name == "DWGPROPS";
    }
    // A drawing holding either form gives a summary (all of these leave the title empty).
    EXPECT_EQ(found, source->summary_info.has_value() || has_record) << entry.path().filename();
    if (!found) {
      EXPECT_EQ(doc.summary.title, "before");
      continue;
    }
    EXPECT_EQ(doc.summary.title, "") << entry.path().filename();
    (source->summary_info ? from_section : from_record) += 1;
  }
  EXPECT_GT(from_section, 0);
  EXPECT_GT(from_record, 0);
}

TEST(DwgSummary, SectionTextsReachTheDocument) {
  brenk::DwgDocument source;
  source.summary_info = brenk::sections::SummaryInfo{"Plan", "Ground", "Ann", "walls", "two lines", "bob", "4", "http://h/", {{"Client", "Acme"}, {"", "x"}}};
  orvo::core::document::Document doc("t");
  EXPECT_TRUE(dwg::import_drawing_summary(source, doc));
  EXPECT_EQ(doc.summary.title, "Plan");
  EXPECT_EQ(doc.summary.subject, "Ground");
  EXPECT_EQ(doc.summary.author, "Ann");
  EXPECT_EQ(doc.summary.keywords, "walls");
  EXPECT_EQ(doc.summary.comments, "two lines");
  EXPECT_EQ(doc.summary.hyperlink_base, "http://h/");
  EXPECT_EQ(doc.summary.custom_properties, (std::vector<orvo::core::document::CustomProperty>{{"Client", "Acme"}}));
}

}  // namespace
