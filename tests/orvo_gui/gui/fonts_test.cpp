#include <orvo/cad/text_metrics.hpp>
#include <orvo/ui/gui/fonts.hpp>

#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvo::ui::gui {
namespace {

using talvern::test::TempDir;
using talvern::test::write_file;
using ::testing::ElementsAre;

TEST(FontSearch, NamesAreTheOuterLoop) {
  TempDir a, b, c;
  write_file(a / "Arial.ttf", "first-folder");
  write_file(c / "arial.ttf", "third-folder");
  const std::vector<std::filesystem::path> folders{a.path(), b.path(), c.path()};
  const std::string_view names[] = {"arial.ttf", "Arial.ttf"};
  const auto f = load_first_font_file(folders, names);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->path, c / "arial.ttf");
  EXPECT_FALSE(load_first_font_file({}, names));
}

TEST(FontTablesConfig, FallbackFilesAndFamilies) {
  TempDir dir;
  write_file(dir / "LiberationSans-Regular.ttf", "sans");
  write_file(dir / "DejaVuSansMono.ttf", "mono");
  write_file(dir / "consola.ttf", "consolas");
  write_file(dir / "DejaVuSerif.ttf", "serif");
  const std::vector<std::filesystem::path> folders{dir.path()};
  std::vector<std::string> messages;
  const FontTables t = configure_font_tables(folders, messages);
  // No narrow face: one message, and "cad_complex" falls back to Arial's stand-in.
  EXPECT_THAT(messages, ElementsAre("Font warning: Arial Narrow not found — COMPLEX-style text may display incorrectly."));
  EXPECT_THAT(t.proportional, ElementsAre("arial"));
  EXPECT_THAT(t.monospace, ElementsAre("consolas"));
  EXPECT_THAT(t.loaded_keys, ElementsAre("arial", "consolas", "times", "consolas"));
  EXPECT_THAT(t.families.at("ttf_consolas"), ElementsAre("consolas", "arial"));
  EXPECT_THAT(t.families.at("cad_complex"), ElementsAre("arial"));
  EXPECT_THAT(t.families.at("cad_roman"), ElementsAre("times", "arial"));
  EXPECT_THAT(t.families.at("ttf_times_new_roman"), ElementsAre("times", "arial"));
  EXPECT_THAT(t.families.at("cad_simplex"), ElementsAre("consolas"));
}

TEST(FontTablesConfig, NothingFoundGivesThreeMessagesAndEmptyFamilies) {
  TempDir dir;
  std::vector<std::string> messages;
  const std::vector<std::filesystem::path> folders{dir.path()};
  const FontTables t = configure_font_tables(folders, messages);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_TRUE(t.families.at("cad_complex").empty());
  EXPECT_TRUE(t.families.at("cad_roman").empty());
  EXPECT_TRUE(t.families.at("cad_simplex").empty());
  EXPECT_FALSE(t.families.contains("ttf_arial"));
}

TEST(FontTablesConfig, SystemFontsGiveDrawingTextMetrics) {
  std::vector<std::string> messages;
  const FontTables t = configure_font_tables(font_folders(), messages);
  if (!t.fonts.contains("arial")) GTEST_SKIP() << "no Arial stand-in installed (tools/setup.sh installs DejaVu)";
  register_font_metrics(t);
  EXPECT_TRUE(cad::text_metrics::metrics_ready());
  EXPECT_TRUE(cad::text_metrics::metrics_for_font(cad::text_metrics::kProportionalFont));
  EXPECT_TRUE(cad::text_metrics::metrics_for_font("cad_complex"));
  EXPECT_GT(cad::text_metrics::text_width("ttf_arial", "WIDE").value_or(0.0), 1.0);
}

TEST(RuntimeFonts, AddedFontsGetTheirOwnFamilyWithArialBehind) {
  // Each test runs in its own process, so nothing is published yet unless the test is run
  // together with others in one binary.
  if (gui_font_tables_generation() == 0) {
    EXPECT_FALSE(add_gui_fonts({{"ttf_os_Early", {}}}));
  }
  auto start = std::make_shared<FontTables>();
  start->fonts["arial"] = FontFile{"arial.ttf", {1, 2, 3}};
  start->proportional = {"arial"};
  publish_gui_font_tables(start);
  const std::uint64_t g0 = gui_font_tables_generation();
  const std::shared_ptr<const FontTables> before = gui_font_tables();

  ASSERT_TRUE(add_gui_fonts({{"ttf_os_Times_New_Roman_b", FontFile{"timesbd.ttf", {4, 5}}}}));
  EXPECT_EQ(gui_font_tables_generation(), g0 + 1);
  const std::shared_ptr<const FontTables> after = gui_font_tables();
  EXPECT_THAT(after->families.at("ttf_os_Times_New_Roman_b"), ElementsAre("ttf_os_Times_New_Roman_b", "arial"));
  EXPECT_THAT(after->fonts.at("ttf_os_Times_New_Roman_b").bytes, ElementsAre(4, 5));
  EXPECT_THAT(after->proportional, ElementsAre("arial"));
  // The tables handed out earlier stay as they were.
  EXPECT_FALSE(before->fonts.contains("ttf_os_Times_New_Roman_b"));

  // A key already present is kept and changes nothing.
  ASSERT_TRUE(add_gui_fonts({{"ttf_os_Times_New_Roman_b", FontFile{"other.ttf", {9}}}}));
  EXPECT_EQ(gui_font_tables_generation(), g0 + 1);
  EXPECT_THAT(gui_font_tables()->fonts.at("ttf_os_Times_New_Roman_b").bytes, ElementsAre(4, 5));

  // Without an "arial" font the family is the font alone.
  auto bare = std::make_shared<FontTables>();
  publish_gui_font_tables(bare);
  ASSERT_TRUE(add_gui_fonts({{"ttf_os_Foo", FontFile{"foo.ttf", {7}}}}));
  EXPECT_THAT(gui_font_tables()->families.at("ttf_os_Foo"), ElementsAre("ttf_os_Foo"));
}

}  // namespace
}  // namespace orvo::ui::gui
