#include <brenk/reader/r2004.hpp>
#include <brenk/sections/document.hpp>

#include "r2004_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brenk::DwgErrc;
using brenk::DwgError;
using brenk::reader::decompress_r2004;
using brenk_test::BuiltSection;

std::vector<std::uint8_t> bytes(std::initializer_list<int> list) {
  std::vector<std::uint8_t> v;
  for (int x : list) v.push_back(static_cast<std::uint8_t>(x));
  return v;
}
std::vector<std::uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Lz77R2004, DecodesLiteralsAndMatches) {
  struct Case {
    std::vector<std::uint8_t> input;
    std::uint64_t expected_size;
    std::string output;
  };
  const std::vector<Case> cases{
      {{}, 100, ""},
      {bytes({0x11}), 100, ""},
      {bytes({0x01, 'a', 'b', 'c', 'd', 0x50, 0x00, 0x11}), 100, "abcddddd"},
      {bytes({0x01, 'a', 'b', 'c', 'd', 0x50, 0x00, 0x11}), 6, "abcddd"},
      {bytes({0x01, 'a', 'b', 'c', 'd'}), 2, "abcd"},  // a lone literal is returned whole
      // A match that reaches before the output ends the decoding with what was produced.
      {bytes({0x01, 'a', 'b', 'c', 'd', 0x50, 0x05, 0x11}), 100, "abcd"},
  };
  for (const auto& c : cases) {
    auto out = decompress_r2004(c.input, c.expected_size);
    ASSERT_TRUE(out) << out.error().to_string();
    EXPECT_EQ(std::string(out->begin(), out->end()), c.output);
  }
}

TEST(Lz77R2004, BrokenInitialLiteralIsAnError) {
  for (const auto& input : {bytes({0x00}), bytes({0x05, 1, 2, 3})}) {
    auto out = decompress_r2004(input, 100);
    ASSERT_FALSE(out);
    EXPECT_EQ(out.error().to_string(), "decompression failed: initial literal overflow");
  }
}

TEST(Lz77R2004, ExtendedLengths) {
  // 0x20 with extension 00 01 copies 289 bytes; 0x00 00 00 02 is a 530-byte literal.
  std::vector<std::uint8_t> in = bytes({0x01, 'a', 'b', 'c', 'd', 0x20, 0x00, 0x01, 0x00, 0x00, 0x11});
  auto out = decompress_r2004(in, 1000);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->size(), 4U + 289U);
  std::vector<std::uint8_t> lit = bytes({0x00, 0x00, 0x00, 0x02});
  lit.resize(lit.size() + 530, 'x');
  auto long_lit = decompress_r2004(lit, 2000);
  ASSERT_TRUE(long_lit);
  EXPECT_EQ(long_lit->size(), 530U);
}

TEST(ObjectMapBlock, ClosingBlockBytes) {
  std::vector<std::uint8_t> out;
  brenk::reader::append_object_map_block(out, {});
  EXPECT_EQ(out, bytes({0x00, 0x02, 0x01, 0xD0}));
}

// A compressed "abcd" page body.
std::vector<std::uint8_t> abcd_page() { return bytes({0x01, 'a', 'b', 'c', 'd', 0x11}); }

std::vector<BuiltSection> core_sections() {
  return {BuiltSection{"AcDb:Header", abcd_page(), 2, 0, 6},
          BuiltSection{"AcDb:Classes", {}, 2, 0, 0},
          BuiltSection{"AcDb:Handles", {}, 2, 0, 0},
          BuiltSection{"AcDb:AcDbObjects", {}, 2, 0, 0},
          BuiltSection{"AcDb:Preview", {}, 2, 1, 0}};
}

TEST(R2004Container, AssemblesSectionsFromMaskedDataPages) {
  const auto file = brenk_test::build_r2004_file(core_sections());
  auto header = brenk::reader::read_file_header(file);
  ASSERT_TRUE(header);
  ASSERT_TRUE(header->r2004_header.has_value());
  auto sections = brenk::reader::read_r2004_sections(file, *header->r2004_header);
  ASSERT_TRUE(sections) << sections.error().to_string();
  EXPECT_EQ(sections->header, text(std::string("abcd\0\0", 6)));  // size 6 pads the 4 decoded bytes
  ASSERT_EQ(sections->sections.size(), 5U);
  EXPECT_EQ(sections->sections[0].data, sections->header);
  EXPECT_FALSE(sections->encrypted);  // only a non-core section is flagged
}

TEST(R2004Container, EncryptedCoreSectionRefusesTheDrawing) {
  auto list = core_sections();
  list[3].encrypted = 1;
  const auto file = brenk_test::build_r2004_file(list);
  auto header = brenk::reader::read_file_header(file);
  ASSERT_TRUE(header);
  auto doc = brenk::sections::read_dwg_document(*header, file);
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.error().code(), DwgErrc::EncryptedFile);
  EXPECT_EQ(doc.error().to_string(), "file is password-protected (encrypted); decrypt externally before reading");
}

TEST(R2004Container, SectionAndPageFaultsAreReported) {
  struct Case {
    const char* what;
    std::vector<BuiltSection> sections;
    std::string message;
  };
  auto missing = core_sections();
  missing[1].name = "AcDb:Klasses";
  auto too_big = core_sections();
  too_big[0].max_decomp_size = 0x100001;
  auto huge = core_sections();
  huge[0].size = 1ULL << 40;
  const std::vector<Case> cases{
      {"missing", missing, "decompression failed: section 'AcDb:Classes' not found in section info"},
      {"page size", too_big,
       "decompression failed: section 'AcDb:Header' max_decomp_size 1048577 exceeds plausible page size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = brenk_test::build_r2004_file(c.sections);
    auto header = brenk::reader::read_file_header(file);
    ASSERT_TRUE(header && header->r2004_header);
    auto sections = brenk::reader::read_r2004_sections(file, *header->r2004_header);
    ASSERT_FALSE(sections);
    EXPECT_EQ(sections.error().to_string(), c.message);
  }
  const auto file = brenk_test::build_r2004_file(huge);
  auto header = brenk::reader::read_file_header(file);
  auto sections = brenk::reader::read_r2004_sections(file, *header->r2004_header);
  ASSERT_FALSE(sections);
  EXPECT_NE(sections.error().to_string().find("implausible for a"), std::string::npos);
}

TEST(R2004Container, BudgetIsSharedBySectionsOfOneRead) {
  const auto file = brenk_test::build_r2004_file(core_sections());
  auto header = brenk::reader::read_file_header(file);
  ASSERT_TRUE(header && header->r2004_header);
  auto pages = brenk::reader::read_section_page_map(file, header->r2004_header->section_page_map_address);
  ASSERT_TRUE(pages);
  auto info = brenk::reader::read_section_info(file, 2, *pages);
  ASSERT_TRUE(info);
  std::uint64_t budget = 10;
  const brenk::reader::R2004Context ctx{file, *pages, *info, budget};
  ASSERT_TRUE(brenk::reader::read_section_data(ctx, "AcDb:Header"));
  EXPECT_EQ(budget, 4U);
  auto second = brenk::reader::read_section_data(ctx, "AcDb:Header");
  ASSERT_FALSE(second);
  EXPECT_NE(second.error().to_string().find("budget exceeded"), std::string::npos);
  EXPECT_EQ(budget, 4U);
}

}  // namespace
