#include <orvo/cad/font_index.hpp>
#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/stacked_fraction.hpp>
#include <orvo/cad/text_layout_context.hpp>
#include <orvo/cad/vector_fill.hpp>

#include <kit/text/utf8.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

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

namespace orvo::cad {
namespace {

// A stand-in layout context: every character 10 units wide per 10 px, ink from 1 to 9 across and
// from 0 to half the size upward ("x" is half the size high); ascent 0.8 of the size.
class FixedLayout final : public TextLayoutContext {
 public:
  std::optional<LaidOutText> layout(std::optional<std::string_view>, float size, std::string_view text) override {
    LaidOutText out;
    const float n = static_cast<float>(kit::utf8::code_point_count(text));
    out.has_glyph = out.has_ink = n > 0;
    out.end = out.width = n * size;
    out.ink_left = 0.1f * size;
    out.ink_right = n * size - 0.1f * size;
    out.ink_top = 0.5f * size;
    out.ascent = 0.8f * size;
    sizes.push_back(size);
    return out;
  }
  std::vector<float> sizes;
};

// Missing characters are measured in the fallback font sized to the SHX font's x-height
// (2/3 of `above` when the font has no "x"): with the context in the slot, not the fallback advance.
TEST(ShxExtents, MissingCharactersThroughTheLayoutContext) {
  const auto f = test_font();
  auto layout = std::make_shared<FixedLayout>();
  set_gui_context(layout);
  // h = 2.1: x-height 1.4, first size 2.8 whose "x" is 1.4 high, so the size stays 2.8.
  const double missing = 2.8;
  EXPECT_NEAR(shx::measure_text(*f, "A\u00E9", 2.1, 1.0), 2.0 + missing, 1e-6);
  EXPECT_NEAR(shx::measure_text(*f, "A\u00E9", 2.1, 2.0), 2 * (2.0 + missing), 1e-6);
  // The trailing bearing of a missing last character comes from its laid-out ink.
  EXPECT_NEAR(shx::measure_text_ink(*f, "A\u00E9", 2.1, 1.0), 2.0 + missing - 0.28, 1e-5);
  const shx::FallbackFont font = shx::fallback_font(*layout, *f, 0.2);  // both floors: X 0.5, S0 1
  EXPECT_NEAR(font.size, 1.0f, 1e-6);
  EXPECT_NEAR(font.ascent, 0.8f, 1e-6);
  set_gui_context(nullptr);
  EXPECT_DOUBLE_EQ(shx::measure_text(*f, "A\u00E9", 2.1, 1.0), 2.0 + 2.1);
}

// The font-file context lays glyphs out from a real TrueType font.
TEST(ShxExtents, FontFileLayoutContextMeasuresRealGlyphs) {
  constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_arial"] = kDejaVu; });
  const auto context = make_font_file_layout_context();
  const auto h = context->layout(std::nullopt, 2048, "H");  // one font unit per pixel
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  ASSERT_TRUE(h && h->has_glyph && h->has_ink);
  EXPECT_NEAR(h->end, 1540, 0.5);
  EXPECT_NEAR(h->ink_left, 201, 0.5);
  EXPECT_NEAR(h->ink_right, 1339, 0.5);
  EXPECT_NEAR(h->ink_top, 1493, 0.5);
  EXPECT_NEAR(h->ascent, 1901, 0.5);
}

}  // namespace
}  // namespace orvo::cad
