#pragma once
// What the command-line panel does to its texts: the fading of older history lines in the
// floating bar, the whole history as clipboard text, and pasting clipboard text into the input
// line over a remembered selection. Character positions count UTF-8 code points, as the text
// boxes do.

#include <orvo/ui/app/command_line_panel_state.hpp>
#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/theme/theme_palette.hpp>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app {

// Code points of `s` (bytes that do not start a UTF-8 sequence are not counted).
std::size_t char_count(std::string_view s);
// Byte offset of character `index`, clamped to the end.
std::size_t byte_offset(std::string_view s, std::size_t index);
// The characters of a range.
std::string char_slice(std::string_view s, CharRange r);

// A history line's colour moved toward the background by its age `d` (0 the newest): kept, then
// 15 %, 30 % and, for every older line, 50 % of the way; opaque.
theme::Rgba8 faded_history_color(theme::Rgba8 c, theme::Rgba8 background, std::size_t d);

// One line per entry, oldest first: "Command: " and "Error: " prefixes, messages and notices as
// they are; joined with "\n" and no break after the last.
std::string history_clipboard_text(const std::deque<command_line::HistoryEntry>& history);

struct PasteResult {
  std::string input;
  std::size_t cursor = 0;  // characters
};
// Line breaks of the pasted text become spaces (CR LF gives two); the text replaces the
// remembered range clamped to the input, or goes at its end without one.
PasteResult paste_into_input(std::string_view input, std::optional<CharRange> range, std::string_view pasted);

}  // namespace orvo::ui::app
