#include <orvo/ui/app/command_line_texts.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app {
namespace {

using command_line::HistoryEntry;
using command_line::HistoryKind;

TEST(CommandLineTexts, CopyHistoryPrefixesCommandsAndErrors) {
  std::deque<HistoryEntry> h;
  h.push_back({"TEXT", {}, HistoryKind::Command});
  h.push_back({"Specify start point:", {}, HistoryKind::Message});
  h.push_back({"Unknown command", {}, HistoryKind::Error});
  h.push_back({"", {}, HistoryKind::Notice});
  EXPECT_EQ(history_clipboard_text(h), "Command: TEXT\nSpecify start point:\nError: Unknown command\n");
  EXPECT_EQ(history_clipboard_text({}), "");
}

TEST(CommandLineTexts, PasteReplacesTheRememberedRange) {
  struct Case {
    std::string input;
    std::optional<CharRange> range;
    std::string pasted, expect;
    std::size_t cursor;
  };
  const Case cases[] = {
      {"", std::nullopt, "10,20\r\n30,40", "10,20  30,40", 12},  // CR LF gives two spaces
      {"ABCDEF", CharRange{4, 2}, "X", "ABXEF", 3},                // either order of the ends
      {"AB", CharRange{5, 9}, "X", "ABX", 3},                      // a range past the end is clamped
      {"LINE ", std::nullopt, "0,0", "LINE 0,0", 8},
      {"Ø1Ø2", CharRange{1, 2}, "é", "ØéØ2", 2},                   // characters, not bytes
  };
  for (const Case& c : cases) {
    const PasteResult r = paste_into_input(c.input, c.range, c.pasted);
    EXPECT_EQ(r.input, c.expect) << c.input;
    EXPECT_EQ(r.cursor, c.cursor) << c.input;
  }
}

TEST(CommandLineTexts, CharacterSlices) {
  EXPECT_EQ(char_slice("LINE 0,0", {8, 5}), "0,0");
  EXPECT_EQ(char_slice("ØÅX", {1, 3}), "ÅX");
  EXPECT_EQ(char_count("ØÅX"), 3u);
  EXPECT_EQ(byte_offset("ØÅX", 9), 5u);
}

TEST(CommandLineTexts, OlderLinesFadeTowardTheBackground) {
  const theme::Rgba8 c{200, 100, 0, 128}, bg{0, 0, 100, 255};
  const theme::Rgba8 expect[] = {{200, 100, 0, 255}, {170, 85, 15, 255}, {140, 70, 30, 255}, {100, 50, 50, 255},
                                 {100, 50, 50, 255}};
  for (std::size_t d = 0; d < 5; ++d) EXPECT_EQ(faded_history_color(c, bg, d), expect[d]) << d;
}

}  // namespace
}  // namespace orvo::ui::app
