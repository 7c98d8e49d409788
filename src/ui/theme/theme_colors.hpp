#pragma once
// The colour set of the interface's own chrome and overlays: 192 slots, two presets (dark and
// light), and the builder that re-tints a preset toward the chosen palette. Colours are stored
// as the GUI keeps them, premultiplied by alpha; `to_rgba8` gives straight alpha for painters.

#include <orvo/ui/theme/theme_palette.hpp>

#include <array>
#include <cstdint>

namespace orvo::ui::theme {

struct ThemeColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;  // premultiplied
  constexpr bool operator==(const ThemeColor&) const = default;

  // Premultiplication in linear light: sRGB decode, times alpha, encode.
  static ThemeColor from_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  static constexpr ThemeColor opaque(Rgba8 c) { return ThemeColor{c.r, c.g, c.b, 255}; }
  // Straight alpha (the inverse of from_unmultiplied).
  Rgba8 to_rgba8() const;
};

inline constexpr std::size_t kThemeColorCount = 192;
using ThemeColors = std::array<ThemeColor, kThemeColorCount>;

const ThemeColors& dark_theme_colors();
const ThemeColors& light_theme_colors();

// Re-tints the near-grey slots of `colors` toward `tint`, keeping their brightness; slots 1, 2,
// 39 and 68 to 71 keep their values.
void retint_theme_colors(ThemeColors& colors, ThemeColor tint);
ThemeColor retint(ThemeColor s, ThemeColor t);

// The preset of the tone, re-tinted toward the palette's background, with the palette's colours
// and background shades written into their slots. Slot 0 is the window clear colour.
ThemeColors build_theme_visuals(ThemeChoice choice, Tone tone);

// Shade for the tone (dark: c * k, soft: 255 - (255 - c) * k) and the soft tone's whitening.
ThemeColor shade(Rgba8 c, float k, bool dark);
ThemeColor whiten(Rgba8 c, float k);

}  // namespace orvo::ui::theme
