#include "headless_app.hpp"

#include <orvo/cad/entities/line.hpp>
#include <orvo/ui/app/automation.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <imgui.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
using gui::Mods;
using gui::ViewportCommand;
using ::testing::ElementsAre;

std::size_t count_kind(const std::vector<ViewportCommand>& cmds, ViewportCommand::Kind kind) {
  return static_cast<std::size_t>(
      std::count_if(cmds.begin(), cmds.end(), [&](const ViewportCommand& c) { return c.kind == kind; }));
}

TEST(AppFrames, TypedLineStartsLineAndShowsItsPrompt) {
  HeadlessApp h;
  h.start();
  h.type("LINE");  // typed over the drawing area: it goes to the command line
  h.frame(2);
  EXPECT_EQ(h.app().command_line.input, "LINE");
  h.key(Key::Enter);
  h.frame();
  const auto lines = h.history();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.at(lines.size() - 2), "Command: LINE");
  EXPECT_EQ(lines.back(), "Specify first point:");
  EXPECT_EQ(h.app().command_line.active_command, "LINE");
  EXPECT_EQ(h.app().command_line.input, "");
}

TEST(AppFrames, TabAcceptsHighlightedCompletion) {
  HeadlessApp h;
  h.start();
  h.type("3d");
  h.frame(2);
  h.key(Key::Down);  // first row
  h.frame();
  h.key(Key::Down);  // second row
  h.frame();
  h.key(Key::Tab);
  h.frame(2);
  EXPECT_EQ(h.app().command_line.input, "3DDISTANCE");
  EXPECT_TRUE(h.app().command_line.history.back().text != "3DDISTANCE");  // accepted, not submitted
}

TEST(AppFrames, EscapeOverDrawingAreaCancelsCommand) {
  HeadlessApp h;
  h.start();
  h.type("LINE");
  h.frame(2);
  h.key(Key::Enter);
  h.frame();
  ASSERT_TRUE(h.app().command_line.active_command);
  // Leave the input box first, as a click on the drawing area would.
  ImGui::SetWindowFocus(nullptr);
  h.frame();
  h.key(Key::Escape);
  h.frame();
  EXPECT_FALSE(h.app().command_line.active_command);
  EXPECT_EQ(h.history().back(), "*Cancel*");
}

TEST(AppFrames, SplashThenFirstDrawingAndTitle) {
  HeadlessApp h;
  h.frame();
  EXPECT_TRUE(h.app().splash_active);
  EXPECT_FALSE(h.app().initialised);
  h.start();
  {
    const auto docs = h.app().documents->read();
    ASSERT_EQ(docs->documents.size(), 1u);
    EXPECT_EQ(docs->active_document()->name, "Drawing1");
  }
  EXPECT_EQ(count_kind(h.commands(), ViewportCommand::Kind::Maximized), 1u);
  h.frame();
  EXPECT_EQ(h.commands().back().kind, ViewportCommand::Kind::Title);
  EXPECT_EQ(h.commands().back().text, "Talvern");
  ASSERT_TRUE(h.app().drawing_area_centre);
  EXPECT_GT(h.app().viewport_size.x, 1000.0f);
}

TEST(AppFrames, ClickSelectsLineUnderPointer) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    auto& d = *docs->active_document();
    d.view.center = {0, 0};
    d.view.zoom = 1.0f;
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), -100, 0, 100, 0));
  }
  h.frame();
  const kit::Vec2f centre = *h.app().drawing_area_centre;
  h.click(centre);
  {
    const auto docs = h.app().documents->read();
    EXPECT_EQ(docs->active_document()->selection.size(), 1u);
  }
  h.click(centre + kit::Vec2f{0, 100});  // empty space clears
  const auto docs = h.app().documents->read();
  EXPECT_TRUE(docs->active_document()->selection.empty());
}

TEST(AppFrames, StatusCursorInCurrentUcs) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    auto& d = *docs->active_document();
    core::document::UserCoordinateSystem ucs;
    ucs.name = "TURNED";
    ucs.origin = {10, 0, 0};
    ucs.x_axis = {0, 1, 0};  // a quarter turn
    ucs.y_axis = {-1, 0, 0};
    d.ucs.systems["TURNED"] = ucs;
    d.ucs.current = "TURNED";
    d.view.center = {0, 0};
    d.view.zoom = 1.0f;
  }
  h.frame();
  const kit::Vec2f centre = *h.app().drawing_area_centre;
  gui::Event move;
  move.kind = gui::Event::Kind::PointerMoved;
  move.pos = centre + kit::Vec2f{10, -20};  // world (10, 20)
  h.push(move);
  h.frame(2);
  EXPECT_EQ(h.app().status_ucs_name, "TURNED");
  EXPECT_NEAR(h.app().status_cursor.x, 20.0, 1e-6);
  EXPECT_NEAR(h.app().status_cursor.y, 0.0, 1e-6);
}

TEST(AppFrames, StartPageWithoutDrawings) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    docs->documents.clear();
    docs->active.reset();
  }
  h.frame();
  EXPECT_TRUE(h.app().viewport.pointer_blocked);
  EXPECT_EQ(h.commands().back().text, "Talvern");
}

TEST(AppFrames, QuitOnStartClosesOnceAfterItsFrame) {
  ::setenv("ORVO_QUIT_ON_START", "+3", 1);
  HeadlessApp h;
  h.frame(2);
  EXPECT_FALSE(h.app().exit_confirmed);
  h.frame();
  EXPECT_TRUE(h.app().exit_confirmed);
  h.frame(3);
  EXPECT_EQ(count_kind(h.commands(), ViewportCommand::Kind::Close), 1u);
}

TEST(AppFrames, QuitOnStartWithUnsavedChangesAsksInstead) {
  ::setenv("ORVO_QUIT_ON_START", "3", 1);
  ::setenv("ORVO_DIRTY_ON_START", "1", 1);
  HeadlessApp h;
  h.frame(5);
  EXPECT_TRUE(h.app().has_unsaved);
  EXPECT_EQ(h.app().pending_close, PendingClose::ExitApp);
  EXPECT_FALSE(h.app().exit_confirmed);
  EXPECT_EQ(count_kind(h.commands(), ViewportCommand::Kind::Close), 0u);
}

TEST(AppFrames, QuitOnStartValuesThatNeverFire) {
  for (const char* v : {"5 ", "-5", "", "0", "x"}) {
    SCOPED_TRACE(v);
    ::setenv("ORVO_QUIT_ON_START", v, 1);
    HeadlessApp h;
    h.frame(8);
    EXPECT_FALSE(h.app().exit_confirmed);
  }
}

TEST(AppFrames, CloseRequestWithModifiedDrawingIsCancelled) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    docs->active_document()->mark_dirty();
  }
  h.close_request();
  h.frame();
  EXPECT_EQ(count_kind(h.commands(), ViewportCommand::Kind::CancelClose), 1u);
  EXPECT_EQ(h.app().pending_close, PendingClose::ExitApp);
  h.app().exit_confirmed = true;  // the Unsaved Changes prompt answered
  h.frame(2);
  EXPECT_EQ(count_kind(h.commands(), ViewportCommand::Kind::Close), 1u);
}

TEST(AppFrames, WindowPositionThenMaximised) {
  ::setenv("ORVO_WINDOW_POS", "100, 200", 1);
  HeadlessApp h;
  h.frame(3);
  std::vector<ViewportCommand> placement;
  for (const auto& c : h.commands()) {
    if (c.kind == ViewportCommand::Kind::OuterPosition || c.kind == ViewportCommand::Kind::Maximized) placement.push_back(c);
  }
  ASSERT_EQ(placement.size(), 2u);
  EXPECT_EQ(placement[0].kind, ViewportCommand::Kind::OuterPosition);
  EXPECT_EQ(placement[0].pos, (kit::Vec2f{100, 200}));
  EXPECT_EQ(placement[1].kind, ViewportCommand::Kind::Maximized);
}

TEST(AppFrames, SavesOnIntervalAndAtShutdown) {
  HeadlessApp h;
  h.start();
  EXPECT_FALSE(h.storage().get("theme_choice"));
  h.advance(30.0);
  h.frame();
  EXPECT_EQ(h.storage().get("theme_choice"), "\"Graphite\"");
  EXPECT_TRUE(h.storage().get("gui_memory"));
  h.storage().remove("theme_choice");
  h.driver().shutdown();
  EXPECT_EQ(h.storage().get("theme_choice"), "\"Graphite\"");
}

TEST(AppFrames, BottomPanelHeightTravelsInGuiMemory) {
  platform::KvStorage kept;
  {
    HeadlessApp h;
    h.start();
    const float before = h.app().viewport_size.y;
    h.driver().context().dock.set("bottom", 230.0f);
    h.frame();
    EXPECT_FLOAT_EQ(h.app().viewport_size.y, before - 80.0f);
    h.driver().shutdown();
    kept = h.storage();
  }
  HeadlessApp again(std::move(kept));
  EXPECT_FLOAT_EQ(again.driver().context().dock.get("bottom", 0.0f), 230.0f);
}

TEST(AppFrames, InterfaceZoomRebakesFonts) {
  settings::OptionsSettings o;
  o.ui_font_scale = 1.5f;
  settings::OptionsSettings::set_current(o);
  HeadlessApp h;
  h.start();
  h.frame(2);
  EXPECT_FLOAT_EQ(h.driver().context().zoom_factor, 1.5f);
  EXPECT_FLOAT_EQ(h.driver().context().fonts.baked_pixels_per_point(), 1.5f);
  EXPECT_NEAR(ImGui::GetIO().FontGlobalScale, 1.0f / 1.5f, 1e-6);
  EXPECT_NEAR(ImGui::GetIO().DisplaySize.x, 1280.0f / 1.5f, 1e-3);
  o.ui_font_scale = 9.0f;  // clamped to 1.75
  settings::OptionsSettings::set_current(o);
  h.frame(2);
  EXPECT_FLOAT_EQ(h.driver().context().zoom_factor, 1.75f);
}

TEST(AppFrames, DrawingAreaPaintsDocumentEntities) {
  HeadlessApp h;
  h.start();
  h.frame();
  EXPECT_EQ(h.app().viewport.painted_entities, 0u);
  {
    auto docs = h.app().documents->write();
    core::document::Document& d = *docs->active_document();
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 100, 100));
  }
  h.frame();
  EXPECT_EQ(h.app().viewport.painted_entities, 1u);
}

}  // namespace
}  // namespace orvo::ui::app::test
