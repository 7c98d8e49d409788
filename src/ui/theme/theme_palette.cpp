#include <orvo/ui/theme/theme_palette.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::theme {
namespace {

constexpr Rgba8 hex(std::uint32_t rgb) {
  return Rgba8{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb), 255};
}

struct Row {
  std::uint32_t background, text, weak_text, surface, border, accent;
};

constexpr std::array<Row, 6> kDark{{
    {0x2a2a2a, 0xe6e6e6, 0x9a9a9a, 0x3a3a3a, 0x333333, 0},
    {0x181a1d, 0xe9ebee, 0x92979e, 0x26292e, 0x24272b, 0x107c41},
    {0x271e38, 0xece4f8, 0xa99cbe, 0x362a4c, 0x35294a, 0xa97bff},
    {0x182233, 0xe2ecf8, 0x95a8be, 0x233046, 0x253348, 0x5aa8ff},
    {0x2c1a25, 0xf8e6f0, 0xbe9cae, 0x3c2533, 0x3e2735, 0xff74b8},
    {0x162a21, 0xe2f8ec, 0x92b4a4, 0x20392d, 0x223b2f, 0x3fd194},
}};

constexpr std::array<Row, 6> kSoft{{
    {0xbfc1c4, 0x323130, 0x605e5c, 0, 0, 0},
    {0xb1b3b6, 0x1a1c1f, 0x555a60, 0, 0, 0x107c41},
    {0xc2b4d6, 0x2e243e, 0x6b5b84, 0, 0, 0x6a2fc9},
    {0xb6c5d8, 0x1b2a3e, 0x556884, 0, 0, 0x175cbd},
    {0xd3b0c3, 0x3a222e, 0x7e5b6c, 0, 0, 0xb32568},
    {0xb1d1c1, 0x182e24, 0x517463, 0, 0, 0x0a7a47},
}};

std::uint8_t round_channel(float v) {
  const float r = std::round(v);  // halves away from zero
  return static_cast<std::uint8_t>(std::clamp(r, 0.0f, 255.0f));
}

}  // namespace

std::atomic<std::uint8_t>& theme_index() {
  static std::atomic<std::uint8_t> index{theme_index_of(ThemeChoice::Graphite, Tone::Dark)};
  return index;
}

SystemAccentPalette read_accent_palette() { return {}; }

Rgba8 read_dwm_accent_color() { return Rgba8{0, 120, 212, 255}; }

float luminance(Rgba8 c) {
  const float r = c.r, g = c.g, b = c.b;
  return ((0.299f * r + 0.587f * g) + 0.114f * b) / 255.0f;
}

Rgba8 move_toward(Rgba8 c, std::uint8_t target, float k) {
  const float t = target;
  auto mv = [&](std::uint8_t ch) { return round_channel(float(ch) + (t - float(ch)) * k); };
  return Rgba8{mv(c.r), mv(c.g), mv(c.b), c.a};
}

Rgba8 lift_dark_accent(Rgba8 dwm) {
  const float l = luminance(dwm);
  if (l < 0.35f) return move_toward(dwm, 255, (0.35f - l) * 1.2f);
  return dwm;
}

Rgba8 darken_soft_accent(Rgba8 dwm) {
  const float l = luminance(dwm);
  if (l > 0.58f) return move_toward(dwm, 0, (l - 0.58f) * 1.2f);
  return dwm;
}

Rgba8 dark_tone_accent(ThemeChoice choice) {
  if (choice != ThemeChoice::System) return hex(kDark[std::size_t(choice)].accent);
  const SystemAccentPalette p = read_accent_palette();
  if (p.valid) return p.entries[2];
  return lift_dark_accent(read_dwm_accent_color());
}

Rgba8 soft_tone_system_accent() { return darken_soft_accent(read_dwm_accent_color()); }

ThemePalette theme_palette(ThemeChoice choice, bool dark) {
  const std::size_t i = static_cast<std::size_t>(choice) < 6 ? static_cast<std::size_t>(choice) : 1;
  if (dark) {
    const Row& r = kDark[i];
    return {hex(r.background), hex(r.text), hex(r.weak_text), hex(r.surface), hex(r.border), dark_tone_accent(choice)};
  }
  const Row& r = kSoft[i];
  const Rgba8 bg = hex(r.background);
  Rgba8 accent = hex(r.accent);
  if (choice == ThemeChoice::System) {
    const SystemAccentPalette p = read_accent_palette();
    accent = p.valid ? p.entries[5] : soft_tone_system_accent();
  }
  return {bg, hex(r.text), hex(r.weak_text), move_toward(bg, 0, 0.07f), move_toward(bg, 0, 0.12f), accent};
}

}  // namespace orvo::ui::theme
