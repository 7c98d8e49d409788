#include <orvo/core/document/text_placement.hpp>
#include <orvo/core/document/text_utils.hpp>

#include <gtest/gtest.h>

namespace orvo::core::document {
namespace {

using cad::entities::EntityId;
using cad::entities::Text;
using cad::entities::TextHAlign;
using cad::entities::TextVAlign;

TEST(StripMtextForDisplay, Codes) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"\\PLine2", "\nLine2"},
      {"\\pxqc;Text", "Text"},
      {"\\pText", "\nText"},
      {"\\fArial|b1;Hello", "Hello"},
      {"\\H2.5x;", ""},
      {"abc\\H", "abc"},
      {"\\S1/2;", "1/2"},
      {"\\S+0.1^-0.1;", "+0.1\n-0.1"},
      {"\\S1#2;", "1/2"},
      {"a\\\\b", "a\\b"},
      {"a\\~b", "a\u00A0b"},
      {"{\\C1;red}", "red"},
      {"\\Lunder\\l", "under"},
      {"\\{x\\}", "{x}"},
      {"x\\", "x\\"},
      {"\\Sno end", "\\Sno end"},
      {"\\Zq", "\\Zq"},
      {"a^Ib^Jc^Md^ e^x", "a\tb\ncd^e^x"},
      {"end^", "end^"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(text_utils::strip_mtext_for_display(in), out) << in;
}

TEST(StripMtextCodes, PlainText) {
  EXPECT_EQ(text_utils::strip_mtext_codes("\\A1;Word\\POther"), "Word\nOther");
  EXPECT_EQ(text_utils::strip_mtext_codes("{\\fArial;braced}"), "braced");
  EXPECT_EQ(text_utils::strip_mtext_codes("a\\\\b"), "a\\b");
  EXPECT_EQ(text_utils::strip_mtext_codes("one\\~two"), "one two");
  EXPECT_EQ(text_utils::strip_mtext_codes("\\Hno semicolon"), "");
  EXPECT_EQ(text_utils::strip_mtext_codes("x\\"), "x\\");
  EXPECT_EQ(text_utils::strip_mtext_codes("\\Xy"), "\\Xy");
}

TEST(NormalizeDisplayText, EscapesAndPercentCodes) {
  EXPECT_EQ(text_utils::normalize_display_text("\\U+00B0C %%d %%c %%p 100%%%"), "\u00B0C \u00B0 \u00D8 \u00B1 100%");
  EXPECT_EQ(text_utils::normalize_display_text("%%065%%uB"), "AB");
  EXPECT_EQ(text_utils::normalize_display_text("\\P%%c5"), "\n\u00D85");
}

Text text_of(TextHAlign h, TextVAlign v, std::string value = "AB") {
  Text t(EntityId{1}, std::move(value), {0, 0}, 3.0);
  t.halign = h;
  t.valign = v;
  return t;
}

TEST(TextPlacement, MiddleAlignedBoxWithAndWithoutDescender) {
  Text t = text_of(TextHAlign::Middle, TextVAlign::Baseline);
  t.alignment_point = kit::Vec2{5, 5};
  cad::entities::TextFrame f = text_placement(t, 10);
  EXPECT_EQ(f.origin, (kit::Vec2{5, 5}));
  EXPECT_DOUBLE_EQ(f.min_x, -5);
  EXPECT_DOUBLE_EQ(f.max_x, 5);
  EXPECT_DOUBLE_EQ(f.min_y, -1);
  EXPECT_DOUBLE_EQ(f.max_y, 2);
  t.value = "gap";
  f = text_placement(t, 10);
  EXPECT_DOUBLE_EQ(f.min_y, -2);
  EXPECT_DOUBLE_EQ(f.max_y, 2);
}

TEST(TextPlacement, FitWithCoincidentPointsActsLeftAligned) {
  Text t = text_of(TextHAlign::Fit, TextVAlign::Baseline);
  t.alignment_point = kit::Vec2{0, 0};
  t.rotation = 90;
  const cad::entities::TextFrame f = text_placement(t, 7);
  EXPECT_NEAR(f.angle, 1.5707963267948966, 1e-15);
  EXPECT_DOUBLE_EQ(f.min_x, 0);
  EXPECT_DOUBLE_EQ(f.max_x, 7);
  EXPECT_DOUBLE_EQ(f.min_y, 0);
  EXPECT_DOUBLE_EQ(f.max_y, 3);

  Text two = text_of(TextHAlign::Aligned, TextVAlign::Baseline);
  two.alignment_point = kit::Vec2{0, 4};
  const cad::entities::TextFrame g = text_placement(two, 100);
  EXPECT_DOUBLE_EQ(g.max_x, 4);
}

TEST(TextPlacement, OffsetsByAlignmentAndMirroring) {
  struct Case {
    TextHAlign h;
    TextVAlign v;
    double min_x, min_y;
  };
  const std::vector<Case> cases{{TextHAlign::Left, TextVAlign::Baseline, 0, 0},
                                {TextHAlign::Right, TextVAlign::Top, -10, -3},
                                {TextHAlign::Center, TextVAlign::Bottom, -5, 1},
                                {TextHAlign::Left, TextVAlign::Middle, 0, -1.5}};
  for (const Case& c : cases) {
    Text t = text_of(c.h, c.v);
    t.alignment_point = kit::Vec2{1, 1};
    const cad::entities::TextFrame f = text_placement(t, 10);
    EXPECT_DOUBLE_EQ(f.min_x, c.min_x);
    EXPECT_DOUBLE_EQ(f.min_y, c.min_y);
  }
  Text upside = text_of(TextHAlign::Left, TextVAlign::Baseline);
  upside.generation_flags = 4 | 2;
  const cad::entities::TextFrame f = text_placement(upside, 10);
  EXPECT_DOUBLE_EQ(f.min_y, -3);
  EXPECT_DOUBLE_EQ(f.max_y, 0);
  EXPECT_DOUBLE_EQ(f.min_x, -10);
  EXPECT_DOUBLE_EQ(f.max_x, 0);

  Text free = text_of(TextHAlign::Right, TextVAlign::Top);
  free.no_alignment = true;
  free.alignment_point = kit::Vec2{9, 9};
  const cad::entities::TextFrame n = text_placement(free, 10);
  EXPECT_EQ(n.origin, (kit::Vec2{0, 0}));
  EXPECT_DOUBLE_EQ(n.min_x, 0);
}

}  // namespace
}  // namespace orvo::core::document
