#include <orvo/ui/app/command_line_texts.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app {

namespace {
bool starts_char(char c) { return (static_cast<unsigned char>(c) & 0xC0u) != 0x80u; }
}  // namespace

std::size_t char_count(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), starts_char));
}

std::size_t byte_offset(std::string_view s, std::size_t index) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!starts_char(s[i])) continue;
    if (chars == index) return i;
    ++chars;
  }
  return s.size();
}

std::string char_slice(std::string_view s, CharRange r) {
  const std::size_t from = byte_offset(s, r.lo());
  const std::size_t to = byte_offset(s, r.hi());
  return std::string(s.substr(from, to - from));
}

theme::Rgba8 faded_history_color(theme::Rgba8 c, theme::Rgba8 background, std::size_t d) {
  const double f = d == 0 ? 1.0 : d == 1 ? 0.85 : d == 2 ? 0.7 : 0.5;
  const auto mix = [f](std::uint8_t ch, std::uint8_t b) {
    const double v = std::round((double(ch) - double(b)) * f + double(b));
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
  };
  return {mix(c.r, background.r), mix(c.g, background.g), mix(c.b, background.b), 255};
}

std::string history_clipboard_text(const std::deque<command_line::HistoryEntry>& history) {
  std::string out;
  bool first = true;
  for (const command_line::HistoryEntry& e : history) {
    if (!first) out += '\n';
    first = false;
    if (e.kind == command_line::HistoryKind::Command) out += "Command: ";
    if (e.kind == command_line::HistoryKind::Error) out += "Error: ";
    out += e.text;
  }
  return out;
}

PasteResult paste_into_input(std::string_view input, std::optional<CharRange> range, std::string_view pasted) {
  std::string text(pasted);
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  const std::size_t c = char_count(input);
  const std::size_t a = range ? std::min(c, range->lo()) : c;
  const std::size_t b = range ? std::min(c, range->hi()) : c;
  PasteResult r;
  r.input = std::string(input.substr(0, byte_offset(input, a))) + text + std::string(input.substr(byte_offset(input, b)));
  r.cursor = a + char_count(text);
  return r;
}

}  // namespace orvo::ui::app
