// The summary section: texts in both encodings, custom properties, and cut or empty sections.

#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>
#include <brenk/sections/summary_info.hpp>

#include <kit/fs.hpp>

#include <support/testdata.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using brenk::DwgVersion;
using brenk::sections::read_summary_info;

void put_text(std::vector<std::uint8_t>& out, const std::u16string& text, bool wide) {
  const auto n = static_cast<std::uint16_t>(text.size() + 1);
  out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  out.push_back(static_cast<std::uint8_t>(n >> 8));
  for (char16_t ch : text) {
    out.push_back(static_cast<std::uint8_t>(ch & 0xFF));
    if (wide) out.push_back(static_cast<std::uint8_t>(ch >> 8));
  }
  out.push_back(0);
  if (wide) out.push_back(0);
}

std::vector<std::uint8_t> section(bool wide) {
  std::vector<std::uint8_t> s;
  for (const std::u16string t : {u"Plan", u"Ground floor", u"Ann", u"walls", u"line 1\r\nline 2", u"Bob", u"3", u"http://x/"}) {
    put_text(s, t, wide);
  }
  s.insert(s.end(), 24, 0);  // editing time, created, updated
  s.push_back(2);
  s.push_back(0);
  for (const std::u16string t : {u"Client", wide ? u"M\u00fcller" : u"Acme", u"Job", u""}) put_text(s, t, wide);
  s.insert(s.end(), 8, 0);
  return s;
}

TEST(DwgSummaryInfo, ReadsTextsAndCustomPropertiesInBothEncodings) {
  for (const auto& [version, wide] : {std::pair{DwgVersion::R2004, false}, std::pair{DwgVersion::R2018, true}}) {
    const auto info = read_summary_info(section(wide), version);
    ASSERT_TRUE(info) << wide;
    EXPECT_EQ(info->title, "Plan");
    EXPECT_EQ(info->subject, "Ground floor");
    EXPECT_EQ(info->author, "Ann");
    EXPECT_EQ(info->keywords, "walls");
    EXPECT_EQ(info->comments, "line 1\r\nline 2");
    EXPECT_EQ(info->last_saved_by, "Bob");
    EXPECT_EQ(info->hyperlink_base, "http://x/");
    ASSERT_EQ(info->custom_properties.size(), 2u);
    EXPECT_EQ(info->custom_properties[0].first, "Client");
    EXPECT_EQ(info->custom_properties[0].second, wide ? "M\u00fcller" : "Acme");
    EXPECT_EQ(info->custom_properties[1], (std::pair<std::string, std::string>{"Job", ""}));
  }
}

TEST(DwgSummaryInfo, CutSectionsKeepWhatWasReadOrFail) {
  const auto whole = section(true);
  // Cut inside the custom properties: the texts stay, the cut property is dropped.
  const auto cut = read_summary_info(std::span(whole).first(whole.size() - 20), DwgVersion::R2018);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->title, "Plan");
  EXPECT_LE(cut->custom_properties.size(), 1u);
  // Cut inside the texts, or a length running past the end: an error, never a read past it.
  EXPECT_FALSE(read_summary_info(std::span(whole).first(15), DwgVersion::R2018));
  EXPECT_FALSE(read_summary_info(std::vector<std::uint8_t>{0xFF, 0xFF, 'a'}, DwgVersion::R2004));
  EXPECT_FALSE(read_summary_info({}, DwgVersion::R2004));
}

// The value of a header variable in a DXF file's text: the line two after its name.
std::optional<std::string> dxf_header_text(const std::filesystem::path& path, std::string_view name) {
  auto bytes = kit::read_file(path);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != name) continue;
    std::getline(in, line);
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  return std::nullopt;
}

// Drawings of R2004 and later hold the section; who saved it last agrees with the DXF copy.
TEST(DwgSummaryInfo, RealDrawingsAgreeWithTheirDxfCopies) {
  const auto root = talvern::test::testdata_dir();
  if (!root || !std::filesystem::is_directory(*root / "dwg")) GTEST_SKIP() << "test data not available: dwg/";
  int matched = 0;
  for (const auto& entry : std::filesystem::directory_iterator(*root / "dwg")) {
    auto bytes = kit::read_file(entry.path());
    ASSERT_TRUE(bytes);
    auto header = brenk::reader::read_file_header(*bytes);
    ASSERT_TRUE(header) << entry.path();
    auto doc = brenk::sections::read_dwg_document(*header, *bytes);
    ASSERT_TRUE(doc) << entry.path();
    const std::string name = entry.path().filename().string();
    if (brenk::version_index(doc->version) < brenk::version_index(DwgVersion::R2004)) {
      EXPECT_FALSE(doc->summary_info) << name;
      continue;
    }
    // Drawings written by other programs may have none (2010_gh209_1).
    if (!doc->summary_info) continue;
    EXPECT_FALSE(doc->summary_info->last_saved_by.empty()) << name;
    const auto twin = *root / "dxf" / (entry.path().stem().string() + ".dxf");
    if (!std::filesystem::exists(twin)) continue;
    const auto saved_by = dxf_header_text(twin, "$LASTSAVEDBY");
    if (!saved_by) continue;
    // Some DXF copies were saved again by someone else (2007_Text: THEAI, then rurban).
    if (doc->summary_info->last_saved_by == *saved_by) {
      ++matched;
    } else {
      std::cout << name << ": saved by " << doc->summary_info->last_saved_by << ", its DXF copy by " << *saved_by << "\n";
    }
  }
  EXPECT_GE(matched, 5);
}

}  // namespace
