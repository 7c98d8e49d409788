#pragma once
// The command line as a bar floating over the drawing area: a grip on the left that moves the
// bar (a double-click puts it back at its default place) and the command-line panel beside it.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/gui/context.hpp>
#include <orvo/ui/gui/shell_api.hpp>

#include <kit/vec.hpp>

namespace orvo::ui::app {

inline constexpr float kFloatingGripWidth = 14.0f;

struct FloatingBarLayout {
  kit::Vec2f pos;  // top-left corner in this frame
  float width = 0.0f, height = 0.0f;
  float opacity = 1.0f;  // effective
};

// Where the bar goes inside the drawing area [area_min, area_max]: half the area's width within
// 420..760 points, max(prompt lines, 1) x 16 + 28 points high; at the dragged position kept
// inside the area, else centred with its bottom 60 points above the area's bottom.
FloatingBarLayout floating_bar_layout(const CommandLinePanelState& panel, kit::Vec2f area_min, kit::Vec2f area_max);

// The bar's window with its background, grip and panel; sets `bar_hovered` afterwards.
void floating_command_bar(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f area_min, kit::Vec2f area_max);

}  // namespace orvo::ui::app
