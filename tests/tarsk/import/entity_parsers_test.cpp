// Entity parsers shared by every reader instance, run through the ASCII, fast and threaded text
// entries.
#include <tarsk/reader/import.hpp>

#include "../dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> read_everywhere(const std::string& text) {
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> out;
  out.push_back(tarsk::read_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text_threaded(text));
  return out;
}

TEST(ParseUnderlay, PointsFlagsAndDefinition) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "dgnunderlay"}, {5, "2B"}, {340, "1F"}, {340, "2A"}, {10, "1"}, {20, "2"}, {41, "2"},
                       {280, "3"}, {281, "80"}, {21, "9"}, {11, "1"}, {21, "2"}, {11, "3"}, {21, "4"}, {31, "5"},
                       {91, "7"}}));
  for (auto& result : read_everywhere(text)) {
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->document.entities.size(), 1u);
    const auto* u = tarsk::entity_cast<tarsk::Underlay>(*result->document.entities[0]);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->underlay_type, tarsk::UnderlayType::Dgn);
    EXPECT_EQ(u->insertion_point, (tarsk::Point3D{1, 2, 0}));
    EXPECT_EQ(u->scale, (tarsk::Point3D{2, 1, 1}));
    EXPECT_TRUE(u->flags.clipping_on);
    EXPECT_TRUE(u->flags.is_on);
    EXPECT_FALSE(u->flags.clip_inside);
    EXPECT_EQ(u->contrast, 80);
    EXPECT_EQ(u->fade, 0);
    EXPECT_EQ(u->definition_handle, 0x1Fu);
    EXPECT_EQ(u->boundary_points, (std::vector<tarsk::Point3D>{{1, 2, 0}, {3, 4, 5}}));
    EXPECT_EQ(result->document.entities[0]->type_name(), "DGNUNDERLAY");
  }
  // No 280: every flag false, is_on included.
  auto plain = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "PDFUNDERLAY"}, {10, "0"}})));
  ASSERT_TRUE(plain.has_value());
  const auto* u = tarsk::entity_cast<tarsk::Underlay>(*plain->document.entities[0]);
  ASSERT_NE(u, nullptr);
  EXPECT_FALSE(u->flags.is_on);
  EXPECT_EQ(u->contrast, 100);
}

}  // namespace
