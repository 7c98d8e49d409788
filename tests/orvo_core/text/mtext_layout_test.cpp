#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <gtest/gtest.h>

namespace orvo::cad {
namespace {

// Without registered metrics every character measures 0.7 x its height.
MText mtext(std::string content, double height = 1.0, double width = 0.0) {
  MText m(entities::EntityId{1}, {0, 0}, height, std::move(content));
  m.width = width;
  return m;
}

std::vector<std::string> texts(const std::vector<MTextParagraph>& ps) {
  std::vector<std::string> out;
  for (const auto& p : ps) out.push_back(p.text);
  return out;
}

using Lines = std::vector<std::string>;

TEST(MTextLayout, EmptyContentStillHasOneLine) {
  EXPECT_EQ(layout_mtext_entity(mtext("", 2.0)), (TextSize{0.2, 2.0}));
  EXPECT_EQ(layout_mtext_entity(mtext("", 2.0, 5.0)), (TextSize{5.0, 2.0}));
}

TEST(MTextLayout, HeightsWithSpacingDescendersAndColumns) {
  text_metrics::reset_for_tests();
  text_metrics::FontMetrics fm;
  fm.descent = 0.2;
  fm.mean_advance = 0.7f;
  text_metrics::store_metrics(std::string(text_metrics::kProportionalFont), fm);  // unknown families use it
  MText ag = mtext("Ag", 2.5), aa = mtext("AA", 2.5);
  ag.font = aa.font = "Some Family";
  EXPECT_NEAR(layout_mtext_entity(ag)->height - layout_mtext_entity(aa)->height, 0.5, 1e-6);  // float metrics
  ag.line_spacing_style = aa.line_spacing_style = 2;
  EXPECT_DOUBLE_EQ(layout_mtext_entity(ag)->height, layout_mtext_entity(aa)->height);
  EXPECT_DOUBLE_EQ(layout_mtext_entity(aa)->height, 2.5 + 2.5 / 3);
  text_metrics::reset_for_tests();

  const double plain = layout_mtext_entity(mtext("a\\Pb"))->height;
  EXPECT_DOUBLE_EQ(plain, 1.0 + (2.0 / 3.0 + 1.0));
  const double spaced = layout_mtext_entity(mtext("\\pa1;a\\P\\pa-3,b0.5;b"))->height;
  EXPECT_DOUBLE_EQ(spaced - plain, 1.5);

  MText cols = mtext("x", 1.0, 36.0);
  cols.column_type = 1;
  cols.column_count = 3;
  cols.column_width = 10;
  cols.column_gutter = 2;
  EXPECT_DOUBLE_EQ(layout_mtext_entity(cols)->width, 34.0);
}

TEST(MTextLayout, WordWrap) {
  MText m = mtext("aaaa bbbb", 2.0, 10.0);  // 1.4 per character
  auto lines = layout_mtext(m, parse_mtext(m.content));
  EXPECT_EQ(texts(lines), (Lines{"aaaa", "bbbb"}));
  EXPECT_TRUE(lines[0].starts_paragraph);
  EXPECT_FALSE(lines[0].ends_paragraph);
  EXPECT_FALSE(lines[1].starts_paragraph);
  EXPECT_TRUE(lines[1].ends_paragraph);

  m.content = "  ab  ";  // fits: kept with its spaces
  EXPECT_EQ(texts(layout_mtext(m, parse_mtext(m.content))), (Lines{"  ab  "}));

  m.content = "aaaaaaaaaa";
  EXPECT_EQ(texts(layout_mtext(m, parse_mtext(m.content))), (Lines{"aaaaaaaaaa"}));
  m.break_long_words = true;
  EXPECT_EQ(texts(layout_mtext(m, parse_mtext(m.content))), (Lines{"aaaaaaa", "aaa"}));

  // 30 spaces measure 21 against 7: three identical lines.
  MText blank = mtext(std::string(30, ' '), 1.0, 7.0);
  lines = layout_mtext(blank, parse_mtext(blank.content));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_paragraph && !lines[0].ends_paragraph);
  EXPECT_TRUE(!lines[2].starts_paragraph && lines[2].ends_paragraph);

  // The text height is the least width a line gets, whatever the indents.
  MText indented = mtext("\\pi50;ab", 2.0, 10.0);
  EXPECT_EQ(texts(layout_mtext(indented, parse_mtext(indented.content))), (Lines{"ab"}));
}

TEST(MTextLayout, ColumnRanges) {
  using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
  MText m = mtext("", 2.5);
  m.column_type = 1;
  m.column_count = 3;
  const std::vector<MTextParagraph> seven(7), two(2);
  EXPECT_EQ(column_ranges(m, seven), (Ranges{{0, 3}, {3, 6}, {6, 7}}));
  EXPECT_EQ(column_ranges(m, two), (Ranges{{0, 1}, {1, 2}, {2, 2}}));
  m.defined_height = 10;
  m.line_spacing_style = 2;
  std::vector<MTextParagraph> five(5);
  for (std::size_t i = 1; i < five.size(); ++i) five[i].starts_paragraph = false;
  EXPECT_EQ(column_ranges(m, five), (Ranges{{0, 2}, {2, 4}, {4, 5}}));
  m.column_type = 0;
  EXPECT_EQ(column_ranges(m, seven), (Ranges{{0, 7}}));
  m.column_type = 1;
  m.column_count = 0xFFFFFFFF;  // damaged: bounded, never billions of ranges
  m.defined_height = 0;
  EXPECT_LE(column_ranges(m, seven).size(), 4096u);
}

TEST(MTextMeasure, TabsTrackingAndDescenders) {
  MText m = mtext("", 1.0, 10.0);
  MTextParagraph line = parse_mtext("\\pt3,12;aaaaaaa\tb")[0];  // 7 characters reach 4.9
  EXPECT_DOUBLE_EQ(measure_mtext_run(m, line, line.text, MeasureMode::Ink), 12.0 + 0.7);
  m.width = 0;  // no stops without a reference width: the 4 x height grid
  EXPECT_DOUBLE_EQ(measure_mtext_run(m, line, line.text, MeasureMode::Ink), 8.0 + 0.7);
  MTextRun tracked;
  tracked.tracking = 1.5;
  tracked.font = "romans.shx";
  EXPECT_DOUBLE_EQ(tracking_extra(m, tracked, 2.0), 0.75);
  EXPECT_EQ(measure_mtext_run(m, MTextParagraph{}, "", MeasureMode::Advance), 0.0);
  EXPECT_TRUE(text_has_descender("Ag"));
  EXPECT_FALSE(text_has_descender("AA B"));
  EXPECT_EQ(last_word("one two  "), "two");
  EXPECT_EQ(last_word("one\u00A0two"), "two");
  EXPECT_EQ(last_word("   "), "");
}

TEST(MTextLayout, EstimateFallsBackToCharacterCounts) {
  // The measured layout exists for any content; the estimate returns it.
  const MText m = mtext("ab\\Pabc", 2.0);
  EXPECT_EQ(text_utils::estimate_text_box(m), *layout_mtext_entity(m));
  EXPECT_DOUBLE_EQ(text_utils::estimate_text_box(m).width, 3 * 0.7 * 2.0);
}

}  // namespace
}  // namespace orvo::cad
