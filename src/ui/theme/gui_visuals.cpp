#include <orvo/ui/theme/gui_visuals.hpp>

#include <algorithm>

namespace orvo::ui::theme {
namespace {

std::uint8_t clamp_trunc(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f)); }

Rgba8 times(Rgba8 c, float k) { return {clamp_trunc(std::min(c.r * k, 255.0f)), clamp_trunc(std::min(c.g * k, 255.0f)),
                                        clamp_trunc(std::min(c.b * k, 255.0f)), 255}; }

Rgba8 toward_white(Rgba8 c, float keep) {
  auto ch = [&](std::uint8_t v) { return clamp_trunc(255.0f - (255.0f - float(v)) * keep); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

}  // namespace

ThemeColor scale_channels(Rgba8 c, float factor) {
  auto ch = [&](std::uint8_t v) { return clamp_trunc(float(v) * factor + 0.5f); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

GuiVisuals gui_visuals(ThemeChoice choice, Tone tone) {
  const bool dark = tone == Tone::Dark;
  const ThemePalette p = theme_palette(choice, dark);
  GuiVisuals v;
  v.dark = dark;
  v.panel = p.background;
  v.text = p.text;
  v.text_weak = p.weak_text;
  v.widget = p.surface;
  v.border = p.border;
  v.accent = p.accent;
  v.accent_hover_fill = scale_channels(p.accent, 0.3f);
  v.accent_selection_fill = scale_channels(p.accent, 0.4f);
  const float lum = (0.299f * p.accent.r + 0.587f * p.accent.g + 0.114f * p.accent.b) / 255.0f;
  v.text_on_accent = lum <= 0.55f ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255};
  if (dark) {
    v.faint_background = times(p.background, 1.12f);
    v.extreme_background = times(p.background, 0.8f);
  } else {
    v.faint_background = v.extreme_background = toward_white(p.background, 0.35f);
  }
  return v;
}

}  // namespace orvo::ui::theme
