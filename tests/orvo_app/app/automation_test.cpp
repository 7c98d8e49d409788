#include <orvo/core/document/open_documents.hpp>
#include <orvo/ui/app/automation.hpp>
#include <orvo/ui/app/image_file.hpp>
#include <orvo/ui/theme/theme_palette.hpp>

#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvo::ui::app {
namespace {

using ::testing::ElementsAre;

TEST(AutomationText, HistoryLinesPrefixByKind) {
  std::deque<command_line::HistoryEntry> h;
  h.push_back({"LINE", {}, command_line::HistoryKind::Command});
  h.push_back({"Bad input", {}, command_line::HistoryKind::Error});
  h.push_back({"Done", {}, command_line::HistoryKind::Notice});
  h.push_back({"Specify first point:", {}, command_line::HistoryKind::Message});
  EXPECT_THAT(history_lines(h), ElementsAre("Command: LINE", "Error: Bad input", "Done", "Specify first point:"));
  EXPECT_EQ(history_text(h), "Command: LINE\nError: Bad input\nDone\nSpecify first point:");
}

TEST(AutomationText, IdListSkipsWhatIsNotAnUnsignedNumber) {
  EXPECT_THAT(parse_id_list(" 12,+7,,x,-3,18446744073709551616,5"), ElementsAre(12u, 7u, 5u));
}

TEST(AutomationText, FrameNumbers) {
  EXPECT_EQ(parse_frame_number(" +25 "), 25u);
  EXPECT_EQ(parse_frame_number("4294967295"), 4294967295u);
  for (const char* bad : {"-25", "25x", "", "+", "4294967296", "++1"}) EXPECT_FALSE(parse_frame_number(bad)) << bad;
}

TEST(AutomationText, PixelSizes) {
  for (const char* ok : {"800x600", "800X600", "+800x+600", " 800 x 600 "}) {
    EXPECT_EQ(parse_pixel_size(ok), (std::pair<std::uint32_t, std::uint32_t>{800, 600})) << ok;
  }
  for (const char* bad : {"800*600", "800", "x600", "-1x5"}) EXPECT_FALSE(parse_pixel_size(bad)) << bad;
}

TEST(AutomationText, StepsAndNumbers) {
  EXPECT_THAT(split_steps("10,0; ;abc,5;0,-20"), ElementsAre("10,0", "abc,5", "0,-20"));
  EXPECT_THAT(parse_numbers("abc, 5"), ElementsAre(5.0));
  EXPECT_THAT(parse_numbers("1.5,-2e1, 3"), ElementsAre(1.5, -20.0, 3.0));
}

TEST(AutomationText, LayoutAndSelectionTexts) {
  core::document::OpenDocuments docs;
  core::document::Document& d = docs.new_drawing();
  EXPECT_EQ(current_layout_name(d), "Model");
  EXPECT_EQ(tilemode_of(d), 1);
  EXPECT_EQ(selection_entry_text(d, cad::entities::EntityId{42}), "42:?");
  EXPECT_TRUE(first_entity_ids(d, 2).empty());
}

TEST(ImageFile, WritesPngAndBmpRefusesOthers) {
  talvern::test::TempDir dir;
  const std::vector<std::uint8_t> px{255, 0, 0, 255, 0, 255, 0, 255};
  ASSERT_TRUE(save_color_image(dir / "a.PNG", 2, 1, px));
  EXPECT_EQ(talvern::test::read_file(dir / "a.PNG").substr(1, 3), "PNG");
  ASSERT_TRUE(save_color_image(dir / "a.bmp", 2, 1, px));
  const std::string bmp = talvern::test::read_file(dir / "a.bmp");
  ASSERT_EQ(bmp.size(), 54u + 8u);
  EXPECT_EQ(static_cast<unsigned char>(bmp[54 + 2]), 255u);  // first pixel's red, stored as BGRA
  EXPECT_FALSE(save_color_image(dir / "a.jpg", 2, 1, px));
  EXPECT_FALSE(save_color_image(dir / "noext", 2, 1, px));
  EXPECT_FALSE(save_color_image(dir / "short.png", 3, 1, px));
  EXPECT_FALSE(std::filesystem::exists(dir / "a.jpg"));
}

TEST(ThemePalette, SoftToneDerivesSurfaceAndBorder) {
  const theme::ThemePalette p = theme::theme_palette(theme::ThemeChoice::Graphite, false);
  EXPECT_EQ(p.background, (theme::Rgba8{177, 179, 182, 255}));
  EXPECT_EQ(p.surface, (theme::Rgba8{165, 166, 169, 255}));
  EXPECT_EQ(p.border, (theme::Rgba8{156, 158, 160, 255}));
  EXPECT_EQ(p.accent, (theme::Rgba8{0x10, 0x7c, 0x41, 255}));
}

TEST(ThemePalette, AccentRules) {
  // Without a desktop setting the system family keeps the fallback accent in both tones.
  EXPECT_EQ(theme::theme_palette(theme::ThemeChoice::System, true).accent, (theme::Rgba8{0, 120, 212, 255}));
  EXPECT_EQ(theme::theme_palette(theme::ThemeChoice::System, false).accent, (theme::Rgba8{0, 120, 212, 255}));
  EXPECT_EQ(theme::darken_soft_accent({255, 255, 255, 255}), (theme::Rgba8{126, 126, 126, 255}));
  EXPECT_EQ(theme::lift_dark_accent({0, 0, 0, 255}), (theme::Rgba8{107, 107, 107, 255}));
  EXPECT_EQ(theme::lift_dark_accent({0, 99, 177, 255}), (theme::Rgba8{13, 107, 181, 255}));
  EXPECT_EQ(theme::darken_soft_accent({255, 185, 0, 255}), (theme::Rgba8{211, 153, 0, 255}));
  EXPECT_EQ(theme::lift_dark_accent({255, 185, 0, 255}), (theme::Rgba8{255, 185, 0, 255}));
  EXPECT_EQ(theme::theme_index_of(theme::ThemeChoice::Green, theme::Tone::Dark), 16);
  EXPECT_EQ(theme::theme_index_of(theme::ThemeChoice::System, theme::Tone::Soft), 0);
}

}  // namespace
}  // namespace orvo::ui::app
