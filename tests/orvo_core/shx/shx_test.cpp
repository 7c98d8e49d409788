#include <orvo/cad/shx/shx.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::shx {
namespace {

TEST(ShxFont, MeasureTextUsesAdvancesAndFallback) {
  ShxFont font;
  font.above = 10;
  font.fallback_advance = 10;
  ShxGlyph a;
  a.code = 'a';
  a.advance = 6;
  font.glyphs.emplace(a.code, a);
  ShxGlyph low;  // reached by U+1F600 through its low 16 bits
  low.code = 0xF600;
  low.advance = 4;
  font.glyphs.emplace(low.code, low);
  EXPECT_DOUBLE_EQ(font.measure_text("aa", 5.0, 1.0), 6.0);
  EXPECT_DOUBLE_EQ(font.measure_text("a?", 5.0, 2.0), 16.0);
  EXPECT_DOUBLE_EQ(font.measure_text("\xF0\x9F\x98\x80", 10.0, 1.0), 4.0);
  EXPECT_DOUBLE_EQ(font.measure_text("", 10.0, 1.0), 0.0);
  font.above = 0;
  EXPECT_DOUBLE_EQ(font.measure_text("aa", 5.0, 1.0), 0.0);
}

}  // namespace
}  // namespace orvo::cad::shx
