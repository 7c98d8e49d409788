#pragma once
// The ribbon: its tabs, their panels and the buttons on them, each of which runs a command text
// through the command line exactly as if it had been typed. The selected tab and the minimized
// flag are the ribbon's state.

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::app {

enum class RibbonButtonSize : std::uint8_t { Large, Small };

struct RibbonButton {
  std::string_view label;    // a line feed breaks a large button's label in two
  std::string_view command;  // empty: a placeholder, shown disabled ("Coming Soon (not supported yet)")
  RibbonButtonSize size = RibbonButtonSize::Small;
  std::string_view hover;    // the command word the tooltip names
};

struct RibbonPanel {
  std::string_view title;
  std::span<const RibbonButton> buttons;  // large ones first, then the small ones in stacks of three
};

struct RibbonTab {
  std::uint8_t index = 0;  // position in the full table of 22 tabs (what ORVO_RIBBON_TAB names)
  std::string_view id, title;
  std::span<const RibbonPanel> panels;
};

// The tabs of the drafting workspace, in display order.
std::span<const RibbonTab> drafting_ribbon_tabs();
// The shown tab for a selected index; the first tab when the index is not among them.
const RibbonTab& ribbon_tab_for(std::uint8_t selected_index);

struct RibbonState {
  std::uint8_t selected_tab = 0;  // index into the full table
  bool app_menu_open = false;
  bool minimized = false;
  // Where each shown button was laid out in the last frame (points), for hit tests and tests.
  struct ButtonPlace {
    std::string label, command;
    kit::Vec2f min, max;
  };
  std::vector<ButtonPlace> last_layout;

  // The selected tab from ORVO_RIBBON_TAB (a decimal number 0..21, else 0), the menu open when
  // ORVO_RIBBON_APPMENU is set.
  static RibbonState from_environment();
};

// Height of the ribbon panel in points: 26 minimized, else 120.
float ribbon_height(const RibbonState& state);

}  // namespace orvo::ui::app
