#pragma once
// The colours and timings of the interface's widgets for a theme choice and tone: the palette's
// colours plus the derived fills (accent hover and selection, text on the accent, the faint and
// extreme backgrounds). Fills with alpha are premultiplied, as the colour set keeps them.

#include <orvo/ui/theme/theme_colors.hpp>
#include <orvo/ui/theme/theme_palette.hpp>

namespace orvo::ui::theme {

struct GuiVisuals {
  Rgba8 panel, text, text_weak, widget, border, accent;
  ThemeColor accent_hover_fill;      // accent channels * 0.3
  ThemeColor accent_selection_fill;  // accent channels * 0.4
  Rgba8 text_on_accent;              // white on a dark accent, black on a light one
  Rgba8 faint_background, extreme_background;
  bool dark = true;
  float tooltip_delay_s = 0.3f;
  float animation_time_s = 0.1f;
};

GuiVisuals gui_visuals(ThemeChoice choice, Tone tone);

// Each of the four channels times `factor`, plus 0.5, truncated and clamped.
ThemeColor scale_channels(Rgba8 c, float factor);

}  // namespace orvo::ui::theme
