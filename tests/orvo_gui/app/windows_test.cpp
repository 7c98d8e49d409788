// The ribbon, the Properties palette, the layer and style managers and the canvas text editor,
// driven through whole frames as a user drives them.

#include "headless_app.hpp"

#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/text.hpp>

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
using gui::Mods;
namespace ent = cad::entities;

void run(HeadlessApp& h, std::string_view command) {
  ImGui::SetWindowFocus(nullptr);
  h.type(command);
  h.frame(2);
  h.key(Key::Enter);
  h.frame(2);
}

bool window_shown(std::string_view name) {
  const ImGuiWindow* w = ImGui::FindWindowByName(std::string(name).c_str());
  return w != nullptr && w->Active;
}

kit::Vec2f button_centre(const App& app, std::string_view label) {
  for (const auto& b : app.ribbon.last_layout) {
    if (b.label == label) return (b.min + b.max) * 0.5f;
  }
  ADD_FAILURE() << "no ribbon button " << label;
  return {0, 0};
}

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(Windows, CommandsOpenTheirWindows) {
  HeadlessApp h;
  h.start();
  run(h, "LAYER");
  EXPECT_TRUE(h.app().lpm_open);
  EXPECT_TRUE(window_shown("Layer Properties Manager###layer_properties_manager"));
  run(h, "STYLE");
  EXPECT_TRUE(window_shown("Text Style Manager###text_style_manager"));
  run(h, "DIMSTYLE");
  EXPECT_TRUE(window_shown("Dimension Style Manager###dimension_style_manager"));

  const float full_width = h.app().viewport.rect->max.x;
  run(h, "PROPERTIES");
  EXPECT_TRUE(h.app().panels.properties);
  EXPECT_TRUE(has_line(h.history(), "Properties palette open"));
  EXPECT_FLOAT_EQ(h.app().viewport.rect->max.x, full_width - 280.0f);  // the palette takes the right edge
  run(h, "PROPERTIESCLOSE");
  EXPECT_FALSE(h.app().panels.properties);
  EXPECT_FLOAT_EQ(h.app().viewport.rect->max.x, full_width);
}

TEST(Windows, LayerManagerAddsALayerThroughItsNewLayerDialog) {
  HeadlessApp h;
  h.start();
  run(h, "LAYER");
  const ImGuiWindow* manager = ImGui::FindWindowByName("Layer Properties Manager###layer_properties_manager");
  ASSERT_NE(manager, nullptr);
  // "New Layer" is the first button of the window.
  const ImVec2 first = manager->DC.CursorStartPos;
  h.click({first.x + 20.0f, first.y + 8.0f});
  ASSERT_TRUE(h.app().lpm_new_layer_open);
  h.frame(2);
  EXPECT_TRUE(window_shown("New Layer###lpm_new_layer"));
  ImGui::ClearActiveID();
  h.key(Key::Enter);
  h.frame(2);
  EXPECT_FALSE(h.app().lpm_new_layer_open);
  const auto docs = h.app().documents->read();
  const auto* layer = docs->active_document()->layers.get("Layer1");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(layer->on);
  EXPECT_EQ(layer->linetype, "Continuous");
  EXPECT_TRUE(docs->active_document()->modified());
}

TEST(Windows, StyleManagersWaitForADrawing) {
  HeadlessApp h;
  h.start();
  h.app().documents->write()->documents.clear();
  h.app().dimstyle_manager.manager_open = true;
  h.app().text_style_manager.manager_open = true;
  h.frame(2);
  EXPECT_FALSE(window_shown("Dimension Style Manager###dimension_style_manager"));
  EXPECT_FALSE(window_shown("Text Style Manager###text_style_manager"));
  EXPECT_TRUE(h.app().dimstyle_manager.manager_open);  // the flags stay set
  h.key(Key::N, Mods::Ctrl);
  h.frame(2);
  EXPECT_TRUE(window_shown("Dimension Style Manager###dimension_style_manager"));
  EXPECT_TRUE(window_shown("Text Style Manager###text_style_manager"));
}

TEST(Windows, ClosingTheManagerHidesItsCompanionUntilItOpensAgain) {
  HeadlessApp h;
  h.start();
  DimStyleManagerState& st = h.app().dimstyle_manager;
  st.manager_open = true;
  st.new_open = true;
  h.frame(2);
  EXPECT_TRUE(window_shown("Create New Dimension Style###create_dimension_style"));
  st.manager_open = false;
  h.frame(2);
  EXPECT_FALSE(window_shown("Create New Dimension Style###create_dimension_style"));
  EXPECT_TRUE(st.new_open);
  st.manager_open = true;
  h.frame(2);
  EXPECT_TRUE(window_shown("Create New Dimension Style###create_dimension_style"));
}

TEST(Ribbon, ButtonsRunCommandsAndTabsSwitch) {
  HeadlessApp h;
  h.start();
  h.frame();
  ASSERT_FALSE(h.app().ribbon.last_layout.empty());
  EXPECT_FLOAT_EQ(h.app().viewport.rect->min.y, 30.0f + 120.0f);  // title bar, ribbon, then the drawing

  h.click(button_centre(h.app(), "Line"));
  EXPECT_EQ(h.app().command_line.active_command, "LINE");
  EXPECT_TRUE(has_line(h.history(), "Command: LINE"));
  // Another button cancels the running command first.
  h.click(button_centre(h.app(), "Circle"));
  EXPECT_EQ(h.app().command_line.active_command, "CIRCLE");
  h.key(Key::Escape);
  h.frame();

  // Panels without room fold into one button each, from the right.
  const auto folded = std::find_if(h.app().ribbon.last_layout.begin(), h.app().ribbon.last_layout.end(),
                                   [](const auto& b) { return b.label == "Clipboard"; });
  EXPECT_NE(folded, h.app().ribbon.last_layout.end());
  h.click(button_centre(h.app(), "View"));
  EXPECT_EQ(h.app().ribbon.selected_tab, 12);
  h.click(button_centre(h.app(), "Layers"));
  EXPECT_TRUE(h.app().lpm_open);
  h.app().lpm_open = false;

  h.click(button_centre(h.app(), "Insert"));  // the tab, laid out before the panels
  EXPECT_EQ(h.app().ribbon.selected_tab, 6);
  // A click on the selected tab folds the panels away; the drawing area grows.
  h.click(button_centre(h.app(), "Insert"));
  EXPECT_TRUE(h.app().ribbon.minimized);
  h.frame();
  EXPECT_FLOAT_EQ(h.app().viewport.rect->min.y, 30.0f + 26.0f);

  run(h, "RIBBONCLOSE");
  EXPECT_FLOAT_EQ(h.app().viewport.rect->min.y, 30.0f);
  run(h, "RIBBON");
  EXPECT_FALSE(h.app().ribbon.minimized);
  EXPECT_FLOAT_EQ(h.app().viewport.rect->min.y, 150.0f);
}

TEST(Ribbon, PlaceholdersDoNothing) {
  HeadlessApp h;
  h.start();
  h.app().ribbon.selected_tab = 6;
  h.frame(2);
  const std::size_t before = h.history().size();
  h.click(button_centre(h.app(), "PDF\nImport"));
  EXPECT_EQ(h.history().size(), before);
  EXPECT_FALSE(h.app().command_line.active_command.has_value());
}

class TextEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    h.start();
    {
      auto docs = h.app().documents->write();
      auto& d = *docs->active_document();
      d.view.center = {0, 0};
      d.view.zoom = 4.0f;
      auto t = std::make_unique<ent::Text>(d.next_entity_id(), "old", ent::Point2{0, 0}, 5.0);
      text = t->id();
      d.add_entity(std::move(t));
    }
    h.frame(2);
  }
  kit::Vec2f on_text() { return *h.app().drawing_area_centre + kit::Vec2f{4.0f, -8.0f}; }
  std::string value() {
    const auto docs = h.app().documents->read();
    return dynamic_cast<const ent::Text&>(*docs->active_document()->entity(text)).value;
  }
  HeadlessApp h;
  ent::EntityId text{};
};

TEST_F(TextEditor, DoubleClickEditsTheTextInPlace) {
  h.click(on_text());
  h.click(on_text());
  ASSERT_TRUE(h.app().text_inplace.active);
  EXPECT_EQ(h.app().text_inplace.text, "old");
  h.frame(3);
  h.type("new");  // the whole string was selected: typing replaces it
  h.frame(2);
  h.key(Key::Enter);
  h.frame();
  EXPECT_FALSE(h.app().text_inplace.active);
  EXPECT_EQ(value(), "new");
  h.key(Key::Z, Mods::Ctrl);
  h.frame();
  run(h, "UNDO");
  EXPECT_EQ(value(), "old");
}

TEST_F(TextEditor, TheEditedTextIsLeftOutOfTheDrawingWhileOpen) {
  const auto state = [&] {
    const auto docs = h.app().documents->read();
    const auto& d = *docs->active_document();
    return std::pair{d.editing_entity, d.epoch()};
  };
  const auto painted = [&] { return h.app().viewport.painted_entities; };
  const std::uint64_t before = painted();
  h.click(on_text());
  h.click(on_text());
  ASSERT_TRUE(h.app().text_inplace.active);
  h.frame(2);
  const auto [editing, epoch] = state();
  EXPECT_EQ(editing, std::optional<ent::EntityId>(text));
  EXPECT_LT(painted(), before);  // the editor shows it instead
  h.type("abc");
  h.frame(5);
  EXPECT_EQ(state().second, epoch);  // typing does not touch the drawing
  h.key(Key::Escape);
  h.frame(2);
  EXPECT_FALSE(state().first.has_value());
  EXPECT_GT(state().second, epoch);
  EXPECT_EQ(painted(), before);
}

TEST_F(TextEditor, DdeditPicksAndEscapeLeavesTheTextAlone) {
  run(h, "DDEDIT");
  EXPECT_EQ(h.app().command_line.active_command, "DDEDIT");
  h.click(on_text());
  ASSERT_TRUE(h.app().text_inplace.active);
  h.frame(3);
  h.type("changed");
  h.frame(2);
  h.key(Key::Escape);
  h.frame();
  EXPECT_FALSE(h.app().text_inplace.active);
  EXPECT_FALSE(h.app().command_line.active_command.has_value());
  EXPECT_EQ(value(), "old");
}

TEST_F(TextEditor, NewLinesAreCreatedUntilABlankEnter) {
  start_text_inplace(h.app().text_inplace, {0, -20}, 5.0, 0.0, "Standard");
  h.frame(3);
  h.type("first");
  h.frame();
  h.key(Key::Enter);
  h.frame(3);
  EXPECT_TRUE(h.app().text_inplace.active);
  EXPECT_NEAR(h.app().text_inplace.insertion_point.y, -20.0 - 5.0 * 5.0 / 3.0, 1e-9);
  h.type("second");
  h.frame();
  h.key(Key::Enter);
  h.frame(3);
  h.key(Key::Enter);  // a blank line ends it
  h.frame();
  EXPECT_FALSE(h.app().text_inplace.active);
  std::vector<std::string> values;
  {
    const auto docs = h.app().documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* t = dynamic_cast<const ent::Text*>(e.get()); t != nullptr && id != text) values.push_back(t->value);
    }
  }
  std::sort(values.begin(), values.end());
  EXPECT_EQ(values, (std::vector<std::string>{"first", "second"}));
}

TEST(CommandLineSwitches, FloatDockHideAndShow) {
  HeadlessApp h;
  h.start();
  run(h, "CMDLINEFLOAT");
  EXPECT_TRUE(h.app().panel.floating);
  EXPECT_TRUE(has_line(h.history(), "Command line floating (CMDLINEDOCK returns it to the bottom panel)"));
  run(h, "CMDLINEDOCK");
  EXPECT_FALSE(h.app().panel.floating);
  EXPECT_TRUE(has_line(h.history(), "Command line docked (CMDLINEFLOAT for the translucent palette)"));
  run(h, "CMDLINEHIDE");
  EXPECT_FALSE(h.app().show_command_line);
  // Hidden, it still answers the chord that brings it back.
  h.key(Key::Num9, Mods::Ctrl);
  h.frame(2);
  EXPECT_TRUE(h.app().show_command_line);
  EXPECT_EQ(h.history().back(), "Command line shown");
}

}  // namespace
}  // namespace orvo::ui::app::test
