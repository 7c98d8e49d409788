#include <orvo/ui/theme/theme_colors.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::theme {
namespace {

ThemeColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {r, g, b, 255}; }

TEST(ThemeColors, GraphiteDark) {
  const ThemeColors c = build_theme_visuals(ThemeChoice::Graphite, Tone::Dark);
  EXPECT_EQ(dark_theme_colors()[4], rgb(200, 200, 200));
  EXPECT_EQ(c[4], rgb(186, 201, 225));
  EXPECT_EQ(c[45], rgb(31, 33, 37));
  EXPECT_EQ(c[46], rgb(18, 19, 21));
  EXPECT_EQ(c[14], rgb(27, 29, 33));
  EXPECT_EQ(c[1], rgb(33, 40, 48));
  EXPECT_EQ(c[2], rgb(33, 40, 48));
  EXPECT_EQ(c[0], rgb(24, 26, 29));
}

TEST(ThemeColors, GraphiteSoft) {
  const ThemeColors c = build_theme_visuals(ThemeChoice::Graphite, Tone::Soft);
  EXPECT_EQ(c[45], rgb(153, 156, 160));
  EXPECT_EQ(c[46], rgb(196, 198, 200));
  EXPECT_EQ(c[14], rgb(165, 167, 171));
  EXPECT_EQ(c[55], rgb(204, 205, 207));
  EXPECT_EQ(c[56], rgb(157, 160, 163));
  EXPECT_EQ(c[57], rgb(188, 190, 192));
  EXPECT_EQ(c[1], rgb(212, 213, 215));
  EXPECT_EQ(c[2], rgb(212, 213, 215));
}

TEST(ThemeColors, RetintKeepsWhiteColourfulAndAlpha) {
  const ThemeColor purple_bg = ThemeColor::opaque(theme_palette(ThemeChoice::Purple, true).background);
  EXPECT_EQ(retint(rgb(120, 120, 130), purple_bg), rgb(132, 101, 190));
  EXPECT_EQ(retint(rgb(255, 255, 255), purple_bg), rgb(255, 255, 255));
  EXPECT_EQ(dark_theme_colors()[48], rgb(120, 215, 255));
  EXPECT_EQ(retint(dark_theme_colors()[48], purple_bg), dark_theme_colors()[48]);
  const ThemeColor translucent{60, 60, 60, 128};
  EXPECT_EQ(retint(translucent, purple_bg).a, 128);
  const ThemeColor grey = rgb(128, 128, 128);
  EXPECT_EQ(retint(rgb(90, 90, 90), grey), rgb(90, 90, 90));
}

TEST(ThemeColors, SlotsThatNeverChange) {
  for (ThemeChoice choice : {ThemeChoice::System, ThemeChoice::Graphite, ThemeChoice::Purple, ThemeChoice::Blue,
                             ThemeChoice::Pink, ThemeChoice::Green}) {
    for (Tone tone : {Tone::Soft, Tone::Dark}) {
      const ThemeColors c = build_theme_visuals(choice, tone);
      const ThemeColors& preset = tone == Tone::Dark ? dark_theme_colors() : light_theme_colors();
      for (std::size_t s = 68; s <= 71; ++s) EXPECT_EQ(c[s], preset[s]);
    }
  }
}

TEST(ThemeColors, UnmultipliedColoursRoundTrip) {
  const ThemeColor c = ThemeColor::from_unmultiplied(0x60, 0xa5, 0xfa, 40);
  EXPECT_EQ(c.a, 40);
  EXPECT_LT(c.b, 0xfa);
  const Rgba8 back = c.to_rgba8();
  EXPECT_NEAR(back.b, 0xfa, 3);
  EXPECT_NEAR(back.r, 0x60, 6);
  EXPECT_EQ(ThemeColor::from_unmultiplied(1, 2, 3, 0), (ThemeColor{0, 0, 0, 0}));
}

}  // namespace
}  // namespace orvo::ui::theme

#include <orvo/ui/theme/gui_visuals.hpp>

namespace orvo::ui::theme {
namespace {

TEST(GuiVisuals, DerivedFillsByTone) {
  const GuiVisuals dark = gui_visuals(ThemeChoice::System, Tone::Dark);
  EXPECT_EQ(dark.widget, (Rgba8{0x3a, 0x3a, 0x3a, 255}));
  EXPECT_EQ(dark.accent_hover_fill, (ThemeColor{0, 36, 64, 77}));  // (0, 120, 212, 255) * 0.3
  EXPECT_EQ(dark.accent_selection_fill, (ThemeColor{0, 48, 85, 102}));
  EXPECT_EQ(dark.text_on_accent, (Rgba8{255, 255, 255, 255}));
  EXPECT_EQ(dark.faint_background, (Rgba8{47, 47, 47, 255}));    // 0x2a * 1.12
  EXPECT_EQ(dark.extreme_background, (Rgba8{33, 33, 33, 255}));  // 0x2a * 0.8
  const GuiVisuals soft = gui_visuals(ThemeChoice::Graphite, Tone::Soft);
  EXPECT_EQ(soft.faint_background, soft.extreme_background);
  EXPECT_EQ(soft.faint_background, (Rgba8{227, 228, 229, 255}));  // 65 % of the way to white
  // A light accent gets black text.
  const GuiVisuals green = gui_visuals(ThemeChoice::Green, Tone::Dark);
  EXPECT_EQ(green.text_on_accent, (Rgba8{0, 0, 0, 255}));
}

}  // namespace
}  // namespace orvo::ui::theme
