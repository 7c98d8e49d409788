#include <orvo/ui/viewport/mesh/viewport_background.hpp>

#include <orvo/ui/theme/theme_palette.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orvo::ui::viewport::mesh {

namespace {

// Switch in bit 8, theme index in the low byte: one word, so readers on build threads never see
// half an update.
std::atomic<std::uint16_t> g_viewport_theme{0};

std::uint8_t scaled(std::uint8_t c, float k) {
  return static_cast<std::uint8_t>(std::clamp(std::round(static_cast<float>(c) * k), 0.0f, 255.0f));
}

}  // namespace

void set_viewport_theme(ViewportTheme theme) {
  g_viewport_theme.store(static_cast<std::uint16_t>((theme.follow_theme ? 0x100 : 0) | theme.theme_index),
                         std::memory_order_relaxed);
}

ViewportTheme viewport_theme() {
  const std::uint16_t v = g_viewport_theme.load(std::memory_order_relaxed);
  return {(v & 0x100) != 0, static_cast<std::uint8_t>(v & 0xFF)};
}

PackedColor theme_background_color(std::uint8_t theme_index) {
  const int family = theme_index > 17 ? 1 : theme_index / 3;
  const int tone = theme_index % 3;
  const theme::Rgba8 base =
      theme::theme_palette(static_cast<theme::ThemeChoice>(family), /*dark=*/tone != 0).background;
  const float k = tone == 0 ? 0.9f : 0.8f;
  return pack_rgba(scaled(base.r, k), scaled(base.g, k), scaled(base.b, k), 255);
}

}  // namespace orvo::ui::viewport::mesh
