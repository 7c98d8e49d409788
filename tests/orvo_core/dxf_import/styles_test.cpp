// Multiline and table styles of real DXF drawings become the document's style records.

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/dxf/import/styles.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <tuple>

namespace {

namespace imp = orvo::cad::dxf::import;
using orvo::core::document::Document;
using orvo::core::document::MLineStyleElement;

TEST(DxfStyles, MultilineStyleArrivesWithItsElements) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/2000_TS1.dxf");
  auto read = imp::read_dxf_file(path);
  ASSERT_TRUE(read) << read.error().to_string();
  Document doc("t");
  EXPECT_EQ(imp::import_mline_styles(*read, doc), 1u);
  const auto& s = doc.mline_styles.at("STANDARD");
  EXPECT_EQ(s.name, "STANDARD");
  EXPECT_EQ(s.handle, 0x18u);
  EXPECT_EQ(std::tie(s.start_angle, s.end_angle, s.fill_color), std::make_tuple(90.0, 90.0, std::int16_t{256}));
  EXPECT_EQ(s.elements, (std::vector<MLineStyleElement>{{"BYLAYER", 0.5, 256}, {"BYLAYER", -0.5, 256}}));
  // Field for field back to the library's record.
  EXPECT_EQ(orvo::core::document::MLineStyle::from_dxf(s.to_dxf(), s.handle), s);
}

TEST(DxfStyles, TableStyleTakesItsDictionaryNameAndCellGroups) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/example_2000.dxf");
  auto imported = imp::import_dxf(path.string(), {});
  ASSERT_TRUE(imported);
  const Document& doc = imported->document;
  ASSERT_TRUE(doc.table_styles.contains("Standard"));
  const auto& s = doc.table_styles.at("Standard");
  EXPECT_EQ(s.cell_margin, 1.5);
  // Groups in file order: data (attachment 2, top centre), title, header.
  EXPECT_EQ(std::tie(s.data_text_height, s.title_text_height, s.header_text_height), std::make_tuple(4.5, 6.0, 4.5));
  EXPECT_EQ(std::tie(s.data_alignment, s.title_alignment, s.header_alignment), std::make_tuple(std::uint8_t{1}, std::uint8_t{1}, std::uint8_t{1}));
  // Text colour by block, fill not enabled: no colours; borders visible at the default weight.
  EXPECT_EQ(s.data_text_color, std::nullopt);
  EXPECT_EQ(s.data_fill_color, std::nullopt);
  EXPECT_EQ(s.border_mode, 3);
  EXPECT_EQ(s.border_width, 1.0f);
}

TEST(DxfStyles, TableStylePairsOverTheDefaults) {
  tarsk::DxfObject::TableStyle record;
  record.description = "Rooms";
  record.pairs = {{40, "0.5"}, {7, "Standard"}, {140, "2"}, {170, "3"}, {62, "1"}, {63, "5"}, {283, "1"}, {274, "50"}, {284, "0"},
                  {64, "3"}, {275, "9"}, {7, "Standard"}, {140, "7"}, {170, "7"}, {63, "4"}, {283, "0"}};
  const auto s = orvo::core::document::table_style_from_dxf("Rooms", record);
  EXPECT_EQ(s.cell_margin, 0.5);
  EXPECT_EQ(s.data_text_height, 2.0);
  EXPECT_EQ(s.data_alignment, 2);
  EXPECT_EQ(s.data_text_color, (orvo::core::document::TableRgb{255, 0, 0}));
  EXPECT_EQ(s.data_fill_color, (orvo::core::document::TableRgb{0, 0, 255}));
  EXPECT_NEAR(s.border_width, 50.0 / 100.0 * 96.0 / 25.4, 1e-6);  // the first border only
  EXPECT_EQ(s.border_mode, 0);
  EXPECT_EQ(s.border_color, (orvo::core::document::TableRgb{0, 255, 0}));
  EXPECT_EQ(s.title_text_height, 7.0);
  EXPECT_EQ(s.title_alignment, 0);
  EXPECT_EQ(s.title_fill_color, std::nullopt);  // fill flag off
  EXPECT_EQ(s.header_text_height, 2.5);         // no third group: a new style's value
}

}  // namespace
