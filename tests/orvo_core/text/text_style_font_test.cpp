#include <orvo/cad/text_style_font.hpp>

#include <gtest/gtest.h>

namespace orvo::cad {
namespace {

TEST(TextStyleFont, Categories) {
  struct Case {
    const char* font;
    ShxFontCategory category;
  };
  for (const Case& c : {Case{"ROMANS.SHX", ShxFontCategory::Roman}, Case{"txt", ShxFontCategory::Simplex},
                        Case{"Arial Narrow", ShxFontCategory::SansSerif}, Case{"complex.shx", ShxFontCategory::Complex},
                        Case{"greekc.shx", ShxFontCategory::Symbol}, Case{"italict", ShxFontCategory::Script},
                        // The rules after the exact names, in their order.
                        Case{"monoserif", ShxFontCategory::Simplex}, Case{"sansserif", ShxFontCategory::SansSerif},
                        Case{"complexsans", ShxFontCategory::SansSerif}, Case{"myserif.ttf", ShxFontCategory::Roman},
                        Case{"complex2.shx", ShxFontCategory::Complex}, Case{"", ShxFontCategory::Other},
                        Case{".shx.ttf", ShxFontCategory::Other}, Case{"wingdings", ShxFontCategory::Other}}) {
    EXPECT_EQ(shx_font_category(c.font), c.category) << c.font;
  }
}

TEST(TextStyleFont, ShxKeysAndDialogFaces) {
  EXPECT_EQ(shx_font_key("  "), "simplex");
  EXPECT_EQ(shx_font_key("RomanS.shx"), "romans");
  EXPECT_EQ(shx_font_key("Arial Black"), std::nullopt);
  EXPECT_EQ(shx_font_key("arial.TTF"), std::nullopt);
  EXPECT_EQ(text_dialog_font_face("arialbd.ttf"), "Arialbd");
  EXPECT_EQ(text_dialog_font_face("romans.shx"), "Arial");
  EXPECT_EQ(text_dialog_font_face(""), "Arial");
  EXPECT_EQ(text_dialog_font_face(".ttf"), "Arial");
}

}  // namespace
}  // namespace orvo::cad
