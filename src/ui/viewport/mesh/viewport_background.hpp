#pragma once
// The viewport background the world mesh fades external references toward and fills wipeouts
// with. A process-wide switch (the viewport-theme command) picks between a fixed dark canvas and
// a colour taken from the interface theme.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <cstdint>

namespace orvo::ui::viewport::mesh {

struct ViewportTheme {
  bool follow_theme = false;
  std::uint8_t theme_index = 0;  // family x 3 + tone
  bool operator==(const ViewportTheme&) const = default;
};

// Set by the viewport-theme command; read by every mesh build and painter.
void set_viewport_theme(ViewportTheme theme);
ViewportTheme viewport_theme();

// The theme colour of a theme index: the family's panel colour for the tone, tone 0 moved 10 %
// toward black, tones 1 and 2 scaled by 0.8; opaque. Indices above 17 take family 1 (tone t mod 3).
PackedColor theme_background_color(std::uint8_t theme_index);

// The fixed dark canvas used while the switch is off.
inline constexpr PackedColor kDarkCanvasColor = pack_rgba(33, 40, 48, 255);

}  // namespace orvo::ui::viewport::mesh
