#pragma once
// Theme families and tones, and the six-colour palette each pair gives. There is no desktop
// accent setting to read here, so the system family takes the fallback accent (0, 120, 212)
// through the same luminance rules a desktop value would pass.

#include <orvo/core/paint/painter.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvo::ui::theme {

using core::paint::Rgba8;

enum class ThemeChoice : std::uint8_t { System = 0, Graphite = 1, Purple = 2, Blue = 3, Pink = 4, Green = 5 };
enum class Tone : std::uint8_t { Soft = 0, Dark = 1 };

inline constexpr std::array<std::string_view, 6> kThemeChoiceNames{"System", "Graphite", "Purple", "Blue", "Pink", "Green"};
inline constexpr std::array<std::string_view, 2> kToneNames{"Soft", "Dark"};

struct ThemePalette {
  Rgba8 background, text, weak_text, surface, border, accent;
  bool operator==(const ThemePalette&) const = default;
};

// The desktop accent as read once per process; unavailable on this platform.
struct SystemAccentPalette {
  bool valid = false;
  std::array<Rgba8, 8> entries{};
};
SystemAccentPalette read_accent_palette();
Rgba8 read_dwm_accent_color();  // (0, 120, 212) when unavailable

// Luminance in 0..1 and the move of each RGB channel toward black or white by a fraction.
float luminance(Rgba8 c);
Rgba8 move_toward(Rgba8 c, std::uint8_t target, float k);
// The dark-tone lift and soft-tone darkening rules applied to a desktop accent colour.
Rgba8 lift_dark_accent(Rgba8 dwm);
Rgba8 darken_soft_accent(Rgba8 dwm);

Rgba8 dark_tone_accent(ThemeChoice choice);
Rgba8 soft_tone_system_accent();
ThemePalette theme_palette(ThemeChoice choice, bool dark);

// The process-wide theme index (choice * 3 + tone) that the viewport's accent colour reads.
std::atomic<std::uint8_t>& theme_index();

// choice * 3 + tone (0..16), read by the viewport's accent colour.
constexpr std::uint8_t theme_index_of(ThemeChoice choice, Tone tone) {
  return static_cast<std::uint8_t>(static_cast<int>(choice) * 3 + static_cast<int>(tone));
}

}  // namespace orvo::ui::theme
