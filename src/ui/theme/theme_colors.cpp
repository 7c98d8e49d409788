#include <orvo/ui/theme/theme_colors.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::theme {
namespace {

// sRGB byte -> linear, filled once; the premultiplication table of the GUI.
const std::array<float, 256>& linear_table() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      const float c = float(i) / 255.0f;
      t[std::size_t(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    }
    return t;
  }();
  return table;
}

std::uint8_t encode(float linear) {
  linear = std::clamp(linear, 0.0f, 1.0f);
  const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
  return static_cast<std::uint8_t>(std::clamp(std::round(c * 255.0f), 0.0f, 255.0f));
}

float lum(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b)) / 255.0f;
}

std::uint8_t trunc_channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

}  // namespace

ThemeColor ThemeColor::from_unmultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (a == 255) return {r, g, b, 255};
  if (a == 0) return {0, 0, 0, 0};
  const auto& lin = linear_table();
  const float k = float(a) / 255.0f;
  return {encode(lin[r] * k), encode(lin[g] * k), encode(lin[b] * k), a};
}

Rgba8 ThemeColor::to_rgba8() const {
  if (a == 255) return {r, g, b, 255};
  if (a == 0) return {0, 0, 0, 0};
  const auto& lin = linear_table();
  const float k = float(a) / 255.0f;
  return {encode(lin[r] / k), encode(lin[g] / k), encode(lin[b] / k), a};
}

ThemeColor retint(ThemeColor s, ThemeColor t) {
  const int spread = std::max({s.r, s.g, s.b}) - std::min({s.r, s.g, s.b});
  if (spread > 24) return s;
  const float ls = lum(s.r, s.g, s.b);
  const float lt = lum(t.r, t.g, t.b);
  if (ls >= 0.999f || lt < 0.02f || ls <= 0.001f) return s;
  const float ratio = ls / lt;
  return {trunc_channel(float(t.r) * ratio), trunc_channel(float(t.g) * ratio), trunc_channel(float(t.b) * ratio), s.a};
}

void retint_theme_colors(ThemeColors& colors, ThemeColor tint) {
  for (std::size_t i = 0; i < colors.size(); ++i) {
    if (i == 1 || i == 2 || i == 39 || (i >= 68 && i <= 71)) continue;
    colors[i] = retint(colors[i], tint);
  }
}

ThemeColor shade(Rgba8 c, float k, bool dark) {
  auto ch = [&](std::uint8_t v) {
    const float x = dark ? std::min(float(v) * k, 255.0f) : std::max(255.0f - (255.0f - float(v)) * k, 0.0f);
    return trunc_channel(x);
  };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

ThemeColor whiten(Rgba8 c, float k) {
  auto ch = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::clamp(std::round(float(v) + (255.0f - float(v)) * k), 0.0f, 255.0f));
  };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

ThemeColors build_theme_visuals(ThemeChoice choice, Tone tone) {
  const bool dark = tone == Tone::Dark;
  const ThemePalette p = theme_palette(choice, dark);
  ThemeColors c = dark ? dark_theme_colors() : light_theme_colors();
  const Rgba8 b = p.background;
  retint_theme_colors(c, ThemeColor::opaque(b));
  for (std::size_t s : {0, 3, 13, 186}) c[s] = ThemeColor::opaque(b);
  if (!dark) c[1] = c[2] = whiten(b, 0.45f);
  c[14] = shade(b, 1.15f, dark);
  for (std::size_t s : {15, 50, 60, 181}) c[s] = ThemeColor::opaque(p.weak_text);
  for (std::size_t s : {16, 51, 59, 180}) c[s] = ThemeColor::opaque(p.text);
  for (std::size_t s : {17, 47, 58}) c[s] = ThemeColor::opaque(p.surface);
  for (std::size_t s : {39, 61, 179, 182}) c[s] = ThemeColor::opaque(p.accent);
  c[45] = shade(b, 1.3f, dark);
  c[46] = shade(b, 0.75f, dark);
  c[55] = shade(b, 0.65f, dark);
  c[56] = shade(b, 1.25f, dark);
  c[57] = shade(b, 0.85f, dark);
  c[82] = ThemeColor::opaque(p.border);
  return c;
}

}  // namespace orvo::ui::theme
