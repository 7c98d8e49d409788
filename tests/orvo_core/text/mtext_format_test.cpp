#include <orvo/cad/mtext_format.hpp>

#include <gtest/gtest.h>

namespace orvo::cad {
namespace {

std::vector<std::string> texts(const std::vector<MTextParagraph>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps) out.push_back(p.text);
  return out;
}

using Lines = std::vector<std::string>;

TEST(ParseMText, ParagraphBreaks) {
  const std::pair<const char*, Lines> cases[] = {
      {"", {""}},
      {"a\\Pb", {"a", "b"}},
      {"a\\P", {"a"}},
      {"\\P", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a^J^Jb", {"a", "b"}},
      {"\\Zabc", {"\\Zabc"}},
      {"\\Habc", {"abc"}},
      {"\\Sabc", {"\\Sabc"}},
      {"\\pabc", {"", "abc"}},
      {"%%d\\~^I^ x", {"\u00B0\u00A0\t^x"}},
      {"\\\\\\{\\}", {"\\{}"}},
      {"a\\", {"a\\"}},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(texts(parse_mtext(in)), want) << in;
  const auto empty = parse_mtext("");
  EXPECT_TRUE(empty[0].runs.empty());
  EXPECT_TRUE(empty[0].starts_paragraph && empty[0].ends_paragraph);
}

TEST(ParseMText, HeightsAndBraces) {
  auto p = parse_mtext("{\\H2;a}b");
  ASSERT_EQ(p[0].runs.size(), 2u);
  EXPECT_EQ(p[0].runs[0].height, 2.0);
  EXPECT_FALSE(p[0].runs[1].height);
  p = parse_mtext("\\H2;\\H1.5x;a");
  EXPECT_EQ(p[0].runs[0].height, 3.0);
  EXPECT_FALSE(p[0].runs[0].height_relative);
  p = parse_mtext("\\H1.5x;a");
  EXPECT_EQ(p[0].runs[0].height, 1.5);
  EXPECT_TRUE(p[0].runs[0].height_relative);
  EXPECT_DOUBLE_EQ(p[0].runs[0].resolved_height(2.0), 3.0);
  p = parse_mtext("x}\\Ly");  // an unbalanced brace flushes and changes nothing else
  ASSERT_EQ(p[0].runs.size(), 2u);
  EXPECT_FALSE(p[0].runs[0].underline);
  EXPECT_TRUE(p[0].runs[1].underline);
}

TEST(ParseMText, StacksColoursAlignmentFonts) {
  auto p = parse_mtext("\\S1/2;");
  ASSERT_EQ(p[0].runs.size(), 1u);
  EXPECT_EQ(p[0].runs[0].stack, (MTextStack{"1", "2", '/'}));
  EXPECT_EQ(p[0].runs[0].text, "1/2");
  p = parse_mtext("\\S1^ 2;");
  EXPECT_EQ(p[0].runs[0].stack->bottom, "2");
  EXPECT_EQ(p[0].runs[0].text, "1\n2");
  EXPECT_EQ(texts(parse_mtext("a\\S12;b")), (Lines{"a12b"}));

  EXPECT_FALSE(parse_mtext("\\C300;x")[0].runs[0].color_set);
  p = parse_mtext("\\C5;x");
  EXPECT_TRUE(p[0].runs[0].color_set);
  EXPECT_EQ(p[0].runs[0].color_index, 5);
  EXPECT_TRUE(parse_mtext("\\C5;\\c16711680;x")[0].runs[0].color_set);

  EXPECT_FALSE(parse_mtext("\\A5;x")[0].runs[0].valign_set);
  p = parse_mtext("\\A1;x");
  EXPECT_TRUE(p[0].runs[0].valign_set);
  EXPECT_EQ(p[0].runs[0].valign, 1);

  p = parse_mtext("\\ftimes|b1|i0|c0|p18;x\\FRomans.shx|x;y");
  ASSERT_EQ(p[0].runs.size(), 2u);
  EXPECT_EQ(p[0].runs[0].font, "times");
  EXPECT_TRUE(p[0].runs[0].font_is_family);
  EXPECT_TRUE(p[0].runs[0].bold);
  EXPECT_FALSE(p[0].runs[0].italic);
  EXPECT_EQ(p[0].runs[1].font, "Romans.shx");
  EXPECT_FALSE(p[0].runs[1].font_is_family);
  EXPECT_TRUE(p[0].runs[1].bold);  // \F keeps the other flags
}

TEST(ParseMText, ParagraphFormatCarriesOver) {
  const auto p = parse_mtext("a\\pxqc,i-3,l3,t4,8,12;b\\Pc");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].text, "ab");
  EXPECT_EQ(p[0].alignment, 1);
  EXPECT_TRUE(p[0].has_paragraph_format);
  EXPECT_EQ(p[1].indent_first, -3);
  EXPECT_EQ(p[1].tab_stops, (std::vector<double>{4, 8, 12}));
  EXPECT_EQ(p[1].alignment, 1);
  EXPECT_EQ(parse_mtext("\\pqj;x")[0].justify, 1);
}

TEST(ParseMText, WidthObliqueTrackingAndDecorations) {
  const auto p = parse_mtext("\\W2;\\Q15;\\T1.5;\\O\\Kx\\W abc;y");
  ASSERT_EQ(p[0].runs.size(), 1u);  // "\W abc;" does not parse and is ignored
  const MTextRun& r = p[0].runs[0];
  EXPECT_EQ(r.text, "xy");
  EXPECT_EQ(r.width_factor, 2.0);
  EXPECT_EQ(r.oblique, 15.0);
  EXPECT_EQ(r.tracking, 1.5);
  EXPECT_TRUE(r.overline && r.strikethrough);
}

TEST(ParseMText, UnicodeEscapeMakesCodes) {
  // An escaped backslash starts a code once escapes are decoded.
  EXPECT_EQ(texts(parse_mtext("\\U+005CPx")), (Lines{"", "x"}));
}

}  // namespace
}  // namespace orvo::cad
