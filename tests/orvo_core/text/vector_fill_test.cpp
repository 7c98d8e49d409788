#include <orvo/cad/font_index.hpp>
#include <orvo/cad/text_utils.hpp>
#include <orvo/cad/vector_fill.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvo::cad {
namespace {

TEST(WrapTextEstimate, LinesAndWidth) {
  const double c = 0.85;  // height 1, width factor 1
  EXPECT_EQ(text_utils::wrap_text_estimate("", 0, 1, 1), (text_utils::WrapEstimate{1, c}));
  const auto ten = text_utils::wrap_text_estimate("abcdefghij", 5 * c, 1, 1);
  EXPECT_EQ(ten.lines, 2u);
  EXPECT_DOUBLE_EQ(ten.width, 5 * c);
  EXPECT_EQ(text_utils::wrap_text_estimate("abcdefghij", 0, 1, 1).lines, 1u);
  EXPECT_DOUBLE_EQ(text_utils::wrap_text_estimate("abcdefghij", 0, 1, 1).width, 10 * c);
  const auto two = text_utils::wrap_text_estimate("ab\nabc", 0, 1, 1);
  EXPECT_EQ(two.lines, 2u);
  EXPECT_DOUBLE_EQ(two.width, 3 * c);
  EXPECT_EQ(text_utils::wrap_text_estimate("ab\nabc\n", 0, 1, 1).lines, 3u);
  const auto thin = text_utils::wrap_text_estimate("abc", 10, 1, 0);
  EXPECT_TRUE(std::isfinite(thin.width));
}

// A system TrueType font when the machine has one.
std::optional<std::filesystem::path> some_ttf() {
  for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                        "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"}) {
    if (std::filesystem::exists(p)) return std::filesystem::path(p);
  }
  return std::nullopt;
}

TEST(GlyphCache, FallsBackToArialAndRemembersFailures) {
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
  // Neither the key nor Arial loadable: none, both remembered as failed.
  EXPECT_EQ(vector_fill::glyph_cache_for_font("ttf_missing"), nullptr);
  EXPECT_EQ(vector_fill::glyph_cache_for_font(std::nullopt), nullptr);
  const auto ttf = some_ttf();
  if (!ttf) GTEST_SKIP() << "no system TrueType font to load";
  vector_fill::reset_for_tests();
  font_index::with_state([&](font_index::FontIndexState& s) { s.key_paths["ttf_arial"] = ttf->string(); });
  const auto arial = vector_fill::glyph_cache_for_font("ttf_missing");
  ASSERT_NE(arial, nullptr);
  EXPECT_GT(arial->cap_height, 0.0f);
  EXPECT_EQ(vector_fill::glyph_cache_for_font("ttf_missing"), arial);
  EXPECT_EQ(vector_fill::glyph_cache_for_font(std::nullopt), arial);
  const std::vector<std::uint8_t> junk(100, 0x42);
  EXPECT_EQ(vector_fill::cap_height_of(junk), std::nullopt);
  vector_fill::reset_for_tests();
  font_index::reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad
