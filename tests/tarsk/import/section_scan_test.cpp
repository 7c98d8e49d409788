// Section spans by byte search, raw section texts, and the code-page probe with its use on real
// bytes (Cyrillic and Western code pages, UTF-8 files).
#include <tarsk/reader/import.hpp>
#include <tarsk/reader/section_scan.hpp>

#include "../dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

std::span<const std::uint8_t> bytes_of(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ScanSections, SpansRunFromTheNameLineToTheCodeLineBeforeEndsec) {
  const std::string text = section("HEADER", dxf({{9, "$ACADVER"}, {1, "AC1015"}})) + section(" objects ", "") +
                           dxf({{0, "EOF"}});
  const auto spans = tarsk::scan_sections(text);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].name, "HEADER");
  EXPECT_EQ(text.substr(spans[0].start, spans[0].end - spans[0].start), dxf({{9, "$ACADVER"}, {1, "AC1015"}}));
  EXPECT_EQ(spans[1].name, "OBJECTS");
  EXPECT_EQ(spans[1].start, spans[1].end);   // empty body
}

TEST(ScanSections, MarkerLinesInsideValuesDoNotCutASection) {
  // A text whose value reads ENDSEC or SECTION is content, not a marker.
  const std::string body = dxf({{0, "TEXT"}, {1, "ENDSEC"}, {0, "TEXT"}, {1, "SECTION"}, {0, "LINE"}});
  const std::string text = section("ENTITIES", body);
  const auto spans = tarsk::scan_sections(text);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(text.substr(spans[0].start, spans[0].end - spans[0].start), body);
  auto threaded = tarsk::parse_dxf_text_threaded(text);
  ASSERT_TRUE(threaded.has_value());
  EXPECT_EQ(threaded->document.entities.size(), 3u);
}

TEST(ScanSections, CrLfAndMissingEndsec) {
  const std::string crlf = "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n";
  const auto spans = tarsk::scan_sections(crlf);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].start, spans[0].end);
  EXPECT_EQ(tarsk::raw_section_text(crlf, "BLOCKS"), std::optional<std::string>("  0\r\nENDSEC\r\n"));
  // No ENDSEC: the body ends at the start of the last line.
  const std::string open = dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}});
  const auto open_spans = tarsk::scan_sections(open);
  ASSERT_EQ(open_spans.size(), 1u);
  EXPECT_EQ(open.substr(open_spans[0].start, open_spans[0].end - open_spans[0].start), "0\nLINE\n8\n");
  EXPECT_EQ(tarsk::raw_section_text(open, "HEADER"), std::nullopt);
}

TEST(DetectDxfCodePage, FirstNonNumericLineAfterTheVariable) {
  const struct { std::string text; std::optional<std::string> page; } cases[] = {
      {dxf({{9, "$DWGCODEPAGE"}, {3, "ansi_1251"}}), "ANSI_1251"},
      {"  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_1252\r\n", "ANSI_1252"},
      {dxf({{9, "$DWGCODEPAGE"}, {3, "1252"}, {9, "$NEXT"}}), "$NEXT"},
      {std::string(8181, ' ') + dxf({{9, "$DWGCODEPAGE"}, {3, "ANSI_1251"}}), std::nullopt},
      {dxf({{9, "$ACADVER"}, {1, "AC1015"}}), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tarsk::detect_dxf_code_page(bytes_of(c.text)), c.page) << c.text;
}

std::string drawing_with_text(const std::string& acadver, const std::string& codepage, const std::string& text_bytes) {
  return section("HEADER", dxf({{9, "$ACADVER"}, {1, acadver}, {9, "$DWGCODEPAGE"}, {3, codepage}})) +
         section("ENTITIES", dxf({{0, "TEXT"}, {5, "A1"}, {1, text_bytes}})) + dxf({{0, "EOF"}});
}

TEST(ReadDxfBytes, TextsDecodeByTheDeclaredCodePage) {
  const struct { std::string acadver, codepage, raw, expected; } cases[] = {
      {"AC1015", "ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
      {"AC1015", "ANSI_1252", "caf\xE9 \x80", "café €"},
      {"AC1021", "ANSI_1252", "Stra\xC3\x9F" "e \xE2\x82\xAC", "Straße €"},   // UTF-8 file of R2007+
  };
  for (const auto& c : cases) {
    const std::string file = drawing_with_text(c.acadver, c.codepage, c.raw);
    auto result = tarsk::read_dxf_bytes(bytes_of(file));
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    ASSERT_EQ(result->document.entities.size(), 1u);
    const auto* text = tarsk::entity_cast<tarsk::Text>(*result->document.entities[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->content, c.expected) << c.codepage;
  }
}

}  // namespace
