#include "headless_app.hpp"

#include <orvo/ui/app/command_line_texts.hpp>

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <string>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
using gui::Mods;

// Points inside the docked command line of the 1280 x 800 window.
constexpr kit::Vec2f kInputBox{600, 756};
constexpr kit::Vec2f kHistoryView{600, 700};

class CommandLineMenus : public ::testing::Test {
 protected:
  void SetUp() override { h.start(); }

  void press(kit::Vec2f at, gui::Button button) {
    gui::Event move;
    move.kind = gui::Event::Kind::PointerMoved;
    move.pos = at;
    h.push(move);
    h.frame();
    gui::Event e;
    e.kind = gui::Event::Kind::PointerButton;
    e.pos = at;
    e.button = button;
    e.pressed = true;
    h.push(e);
    h.frame();
    e.pressed = false;
    h.push(e);
    h.frame(2);
  }
  // Clicks row `index` of the open context menu; `separators` rows of separator lie above it.
  void choose(int index, int separators = 0) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_FALSE(g.OpenPopupStack.empty()) << "no menu open";
    const ImGuiWindow* menu = g.OpenPopupStack.back().Window;
    ASSERT_NE(menu, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    const float row = ImGui::GetFontSize() + style.ItemSpacing.y;
    const float y = menu->Pos.y + style.WindowPadding.y + row * float(index) +
                    (1.0f + style.ItemSpacing.y) * float(separators) + ImGui::GetFontSize() * 0.5f;
    press({menu->Pos.x + style.WindowPadding.x + 12.0f, y}, gui::Button::Left);
  }
  std::string clipboard() {
    const char* t = ImGui::GetClipboardText();
    return t ? t : "";
  }

  HeadlessApp h;
};

TEST_F(CommandLineMenus, InputMenuCutsPastesAndCopiesTheSelection) {
  h.type("LINE 0,0");
  h.frame(2);
  ASSERT_EQ(h.app().command_line.input, "LINE 0,0");
  // The box is focused by the typing; select the last three characters with Shift+Left.
  for (int i = 0; i < 3; ++i) {
    h.key(Key::Left, Mods::Shift);
    h.frame();
  }
  h.frame();
  EXPECT_EQ(h.app().panel.input_selection_text, "0,0");

  press(kInputBox, gui::Button::Right);
  choose(0);  // Copy: the remembered selection
  EXPECT_EQ(clipboard(), "0,0");
  press(kInputBox, gui::Button::Right);
  choose(0);  // Copy again without a new selection: the whole line
  EXPECT_EQ(clipboard(), "LINE 0,0");

  press(kInputBox, gui::Button::Right);
  choose(1);  // Cut
  EXPECT_EQ(clipboard(), "LINE 0,0");
  EXPECT_EQ(h.app().command_line.input, "");

  ImGui::SetClipboardText("10,20\r\n30,40");
  press(kInputBox, gui::Button::Right);
  choose(2);  // Paste
  EXPECT_EQ(h.app().command_line.input, "10,20  30,40");
}

TEST_F(CommandLineMenus, HistoryMenuCopiesAndClears) {
  h.type("LINE");
  h.frame(2);
  h.key(Key::Enter);
  h.frame(2);
  ASSERT_FALSE(h.app().command_line.history.empty());
  const std::string all = history_clipboard_text(h.app().command_line.history);

  // Without a selection the menu holds Copy History and Clear History only.
  press(kHistoryView, gui::Button::Right);
  choose(0);
  EXPECT_EQ(clipboard(), all);

  // Select the whole history text, then copy the selection.
  press(kHistoryView, gui::Button::Left);
  h.key(Key::A, Mods::Ctrl);
  h.frame();
  EXPECT_EQ(h.app().panel.history_selection_text, all);
  ImGui::SetClipboardText("");
  press(kHistoryView, gui::Button::Right);
  choose(0);
  EXPECT_EQ(clipboard(), all);
  EXPECT_FALSE(h.app().panel.history_selection_text.has_value());

  const std::uint64_t generation = h.app().command_line.history_generation;
  press(kHistoryView, gui::Button::Right);
  choose(1);  // Clear History (no selection left, so no Copy row)
  EXPECT_TRUE(h.app().command_line.history.empty());
  EXPECT_EQ(h.app().command_line.history_generation, generation);
}

}  // namespace
}  // namespace orvo::ui::app::test
