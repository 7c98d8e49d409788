#include "headless_app.hpp"

#include <orvo/ui/app/gui/floating_command_bar.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app::test {
namespace {

using gui::Key;

TEST(FloatingCommandBar, LayoutSizesAndPlacesTheBar) {
  CommandLinePanelState panel;
  struct Case {
    std::uint32_t lines;
    float height;
  };
  for (const Case c : {Case{0, 44.0f}, Case{1, 44.0f}, Case{3, 76.0f}}) {
    panel.prompt_lines = c.lines;
    EXPECT_EQ(floating_bar_layout(panel, {0, 30}, {1280, 772}).height, c.height) << c.lines;
  }
  // Half the width within 420..760, centred, its bottom 60 points above the area's bottom.
  FloatingBarLayout bar = floating_bar_layout(panel, {0, 30}, {1280, 772});
  EXPECT_EQ(bar.width, 640.0f);
  EXPECT_EQ(bar.pos.x, 320.0f);
  EXPECT_EQ(bar.pos.y + bar.height, 712.0f);
  EXPECT_EQ(floating_bar_layout(panel, {0, 0}, {600, 500}).width, 420.0f);
  EXPECT_EQ(floating_bar_layout(panel, {0, 0}, {2000, 500}).width, 760.0f);
  // A dragged position is kept inside the area.
  panel.float_pos = kit::Vec2f{5000, -40};
  bar = floating_bar_layout(panel, {0, 30}, {1280, 772});
  EXPECT_EQ(bar.pos.x, 1280.0f - 640.0f);
  EXPECT_EQ(bar.pos.y, 30.0f);
  // Opacity: full under the pointer, else the setting within 0.15..1.
  panel.opacity = 0.05f;
  EXPECT_EQ(floating_bar_layout(panel, {0, 0}, {1280, 772}).opacity, 0.15f);
  panel.bar_hovered = true;
  EXPECT_EQ(floating_bar_layout(panel, {0, 0}, {1280, 772}).opacity, 1.0f);
}

TEST(FloatingCommandBar, TakesCommandsAndMovesByItsGrip) {
  HeadlessApp h;
  h.start();
  h.app().panel.floating = true;
  h.frame(2);
  h.type("LINE");
  h.frame(2);
  h.key(Key::Enter);
  h.frame();
  EXPECT_EQ(h.app().command_line.active_command, "LINE");

  // Drag the grip 30 points to the right.
  const FloatingBarLayout before = floating_bar_layout(h.app().panel, {0, 30}, {1280, 772});
  const kit::Vec2f grip{before.pos.x + 7.0f, before.pos.y + before.height * 0.5f};
  gui::Event e;
  e.kind = gui::Event::Kind::PointerMoved;
  e.pos = grip;
  h.push(e);
  h.frame();
  gui::Event b;
  b.kind = gui::Event::Kind::PointerButton;
  b.pos = grip;
  b.pressed = true;
  h.push(b);
  h.frame();
  for (int i = 1; i <= 3; ++i) {
    e.pos = {grip.x + 10.0f * float(i), grip.y};
    h.push(e);
    h.frame();
  }
  b.pressed = false;
  b.pos = e.pos;
  h.push(b);
  h.frame(2);
  ASSERT_TRUE(h.app().panel.float_pos.has_value());
  EXPECT_NEAR(h.app().panel.float_pos->x, before.pos.x + 30.0f, 0.01f);
  EXPECT_NEAR(h.app().panel.float_pos->y, before.pos.y, 0.01f);
  h.frame(3);
  EXPECT_NEAR(h.app().panel.float_pos->x, before.pos.x + 30.0f, 0.01f);

  // A double-click on the grip puts the bar back.
  const kit::Vec2f moved_grip{e.pos.x, e.pos.y};
  for (int i = 0; i < 2; ++i) {
    b.pos = moved_grip;
    b.pressed = true;
    h.push(b);
    h.frame();
    b.pressed = false;
    h.push(b);
    h.frame();
  }
  EXPECT_FALSE(h.app().panel.float_pos.has_value());
}

}  // namespace
}  // namespace orvo::ui::app::test
