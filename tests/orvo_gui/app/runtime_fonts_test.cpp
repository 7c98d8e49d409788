#include "headless_app.hpp"

#include <orvo/ui/gui/fonts.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app::test {
namespace {

TEST(RuntimeFonts, NextFrameInstallsTheExtendedTables) {
  HeadlessApp h;
  h.start();
  const gui::Context& ctx = h.driver().context();
  ASSERT_TRUE(ctx.font_tables);
  EXPECT_EQ(ctx.font_tables, gui::gui_font_tables());
  const ImFont* body = ctx.fonts.font(gui::TextStyle::Body);

  ASSERT_TRUE(gui::add_gui_fonts({{"ttf_os_Added", gui::FontFile{"added.ttf", {1, 2, 3}}}}));
  h.frame();
  ASSERT_TRUE(ctx.font_tables->families.contains("ttf_os_Added"));
  EXPECT_EQ(ctx.fonts.baked_generation, gui::gui_font_tables_generation());
  // The interface faces did not change, so the atlas was not baked again.
  EXPECT_EQ(ctx.fonts.font(gui::TextStyle::Body), body);
}

}  // namespace
}  // namespace orvo::ui::app::test
