#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/stacked_fraction.hpp>

#include <gtest/gtest.h>

#include <memory>

namespace orvo::cad {
namespace {

// A font with 'A' (advance 20, ink 2..18), 'g' (ink -7..14) and '?' (ink from 3); above 21.
std::shared_ptr<shx::ShxFont> test_font(std::uint8_t above = 21) {
  auto f = std::make_shared<shx::ShxFont>();
  f->above = above;
  f->below = 7;
  f->fallback_advance = above;
  f->glyphs['A'] = shx::ShxGlyph{{}, {}, 'A', 20, 2, 18, 21, 0};
  f->glyphs['g'] = shx::ShxGlyph{{}, {}, 'g', 16, 1, 15, 14, -7};
  f->glyphs['?'] = shx::ShxGlyph{{}, {}, '?', 16, 3, 13, 21, 0};
  return f;
}

class ShxCacheTest : public testing::Test {
 protected:
  void SetUp() override { shx::reset_for_tests(); }
  void TearDown() override { shx::reset_for_tests(); }
};

TEST_F(ShxCacheTest, EmptyCacheFindsNothing) {
  EXPECT_EQ(shx::lookup_font("romans"), nullptr);
  EXPECT_FALSE(shx::is_font_loaded("romans"));
  EXPECT_FALSE(shx::is_shx_font_name(""));
}

TEST_F(ShxCacheTest, NameRules) {
  const auto complex = test_font(), romans = test_font(), simplex = test_font();
  shx::register_font("complex", complex);
  shx::register_font("Romans", romans);
  shx::register_font("simplex", simplex);
  for (const char* n : {"romanc", "ROMANC", "RomanC"}) EXPECT_EQ(shx::lookup_font(n), complex) << n;
  EXPECT_EQ(shx::lookup_font("romanc.shx"), nullptr);
  EXPECT_TRUE(shx::is_shx_font_name("romanc.SHX.shx"));
  EXPECT_EQ(shx::lookup_font("isoct3"), nullptr);  // isocp is not loaded; simplex does not stand in
  for (const char* n : {"abc-romans", "abc_romans", "a-b-romans", "xromans"}) EXPECT_EQ(shx::lookup_font(n), romans) << n;
  // A name resolved to none keeps that answer after a matching font arrives.
  EXPECT_EQ(shx::lookup_font("isoct"), nullptr);
  const auto isocp = test_font();
  shx::register_font("isocp", isocp);
  EXPECT_EQ(shx::lookup_font("isoct"), nullptr);
  EXPECT_EQ(shx::lookup_font("isocp"), isocp);
}

TEST(ShxExtents, Measurements) {
  const auto f = test_font();
  EXPECT_DOUBLE_EQ(shx::measure_text(*f, "AA", 2.1, 1.0), 4.0);
  EXPECT_DOUBLE_EQ(shx::measure_text(*f, "A\u00E9", 2.1, 1.0), 2.0 + 2.1);  // missing: fallback advance
  EXPECT_DOUBLE_EQ(shx::measure_text_ink(*f, "AA", 2.1, 1.0), 4.0 - 0.2);
  const auto [ascent, descent] = shx::glyph_extent(*f, "g", 2.1);
  EXPECT_DOUBLE_EQ(ascent, 1.4);
  EXPECT_DOUBLE_EQ(descent, 0.7);
  EXPECT_EQ(shx::glyph_extent(*f, "\u00E9", 2.1), (std::pair<double, double>{2.1, 0.0}));
  EXPECT_DOUBLE_EQ(shx::leading_offset(*f, "\u00E9A", 2.1, 1.0), 0.3);  // the '?' glyph
  const auto flat = test_font(0);
  EXPECT_EQ(shx::measure_text(*flat, "A", 1, 1), 0.0);
  EXPECT_EQ(shx::glyph_extent(*flat, "A", 1.5), (std::pair<double, double>{1.5, 0.0}));
}

TEST(StackedFraction, Placements) {
  const StackBox part{0.0, 1.5, 1.5, 3.0, 0.0};
  StackLayout s = layout_stacked_fraction('/', 3.0, part, part, 3.0, 0.0);
  EXPECT_DOUBLE_EQ(s.width, 1.5);
  EXPECT_TRUE(s.has_bar);
  EXPECT_DOUBLE_EQ(s.bar_start.y, 3.5);
  EXPECT_DOUBLE_EQ(s.bar_end.x, 1.5);
  EXPECT_DOUBLE_EQ(s.upper_offset.y, 4.0);
  EXPECT_DOUBLE_EQ(s.top, 7.0);
  const StackLayout empty_top = layout_stacked_fraction('/', 3.0, StackBox{}, part, 3.0, 0.0);
  EXPECT_DOUBLE_EQ(empty_top.top, 3.0);
  s = layout_stacked_fraction('#', 3.0, part, part, 3.0, 0.0);
  EXPECT_DOUBLE_EQ(s.lower_offset.x, 1.0 + 1.5);
  EXPECT_DOUBLE_EQ((s.bar_start.x + s.bar_end.x) / 2, 0.5 + 1.5);
  EXPECT_DOUBLE_EQ((s.bar_start.y + s.bar_end.y) / 2, 3.0);
  // Top alignment: V + g + B = 3 + 1 + 3 = 7; against R = 5 every y drops by 2.
  s = layout_stacked_fraction('/', 3.0, part, part, 5.0, 1.0);
  EXPECT_DOUBLE_EQ(s.lower_offset.y, -2.0);
  EXPECT_DOUBLE_EQ(s.upper_offset.y, 2.0);
  EXPECT_DOUBLE_EQ(s.top, 5.0);
  s = layout_stacked_fraction('/', 3.0, part, part, 7.0, 1.0);
  EXPECT_DOUBLE_EQ(s.lower_offset.y, 0.0);
  s = layout_stacked_fraction('^', 3.0, part, StackBox{0.5, 1.0, 2.5, 3.0, 0.0}, 3.0, 0.0);
  EXPECT_FALSE(s.has_bar);
  EXPECT_DOUBLE_EQ(s.width, 2.5);
  EXPECT_DOUBLE_EQ(s.lower_offset.x, -0.5);
}

TEST_F(ShxCacheTest, MTextMeasuresInShxFonts) {
  shx::register_font("romans", test_font());
  MText m(entities::EntityId{1}, {0, 0}, 2.1, "AA");
  m.font = "Romans.SHX.shx";
  const MTextParagraph line = parse_mtext(m.content)[0];
  EXPECT_DOUBLE_EQ(measure_mtext_run(m, line, line.text, MeasureMode::Advance), 4.0);
  EXPECT_DOUBLE_EQ(measure_mtext_run(m, line, line.text, MeasureMode::Ink), 3.8);
  EXPECT_DOUBLE_EQ(font_descent_ratio(m.font), 7.0 / 21.0);
  MTextRun tracked;
  tracked.tracking = 1.5;
  EXPECT_DOUBLE_EQ(tracking_extra(m, tracked, 2.0), 0.75);  // the entity font is an SHX font
  // A stacked run measures as its fraction.
  const MTextParagraph stacked = parse_mtext("\\SA/AA;")[0];
  EXPECT_DOUBLE_EQ(measure_mtext_run(m, stacked, stacked.text, MeasureMode::Ink), 3.8 - 0.2);
}

}  // namespace
}  // namespace orvo::cad
