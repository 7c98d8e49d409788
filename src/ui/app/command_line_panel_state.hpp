#pragma once
// The command-line panel's own state beside the command line record: focus and typed-ahead
// text, the kept selections, scroll-back and completion state, and the display settings that
// are persisted with the "cmdline_" keys.

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::ui::app {

// A selection in a text box: two character positions in either order.
struct CharRange {
  std::size_t a = 0, b = 0;
  std::size_t lo() const { return a < b ? a : b; }
  std::size_t hi() const { return a < b ? b : a; }
  bool empty() const { return a == b; }
};

struct CommandLinePanelState {
  std::optional<std::size_t> completion_highlight;
  std::string pending_insert;
  std::optional<std::string> history_selection_text;
  std::optional<std::string> input_selection_text;
  std::optional<CharRange> history_selection_range;
  std::optional<CharRange> input_selection_range;
  std::uint32_t prompt_lines = 3;
  std::uint64_t scroll_seen_generation = 0;
  std::uint64_t repaint_seen_generation = 0;
  std::optional<kit::Vec2f> completion_popup_min, completion_popup_max;
  std::optional<kit::Vec2f> float_pos;
  float opacity = 0.65f;
  float scroll_back = 0.0f;
  bool floating = false;
  bool input_locked = false;
  bool bar_hovered = false;
  bool claims_keys = false;
  bool focus_request = false;
  bool had_focus = false;
  std::uint32_t input_widget_id = 0;  // the input box's GUI id, so the keyboard step can tell it apart
  bool move_cursor_end = false;
  // Text for the input box while it is being edited (ImGui owns the text of an active box).
  std::optional<std::string> replace_input;  // the input box's cursor goes to the end when it next runs active
  std::optional<std::size_t> cursor_request;  // a character position for the cursor instead of the end
};

}  // namespace orvo::ui::app
