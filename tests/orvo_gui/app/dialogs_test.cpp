#include "headless_app.hpp"
#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <orvo/cad/entities/line.hpp>
#include <orvo/ui/app/handlers/file_commands.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace orvo::ui::app::test {
namespace {

namespace fs = std::filesystem;
using gui::Key;
using gui::Mods;
using talvern::test::TempDir;

void command(HeadlessApp& h, std::string_view line) {
  h.type(line);
  h.frame(2);
  h.key(Key::Enter);
  h.frame(2);
}

// A line from (x1, y1) to (x2, y2), typed.
void draw_line(HeadlessApp& h, std::string_view from, std::string_view to) {
  command(h, "LINE");
  command(h, from);
  command(h, to);
  h.key(Key::Enter);
  h.frame(2);
}

bool history_has(HeadlessApp& h, std::string_view text) {
  const auto lines = h.history();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::size_t entity_count(HeadlessApp& h) {
  const auto docs = h.app().documents->read();
  return docs->active_document() ? docs->active_document()->entities().size() : 0;
}

bool active_modified(HeadlessApp& h) {
  const auto docs = h.app().documents->read();
  return docs->active_document() && docs->active_document()->modified();
}

// The name box has the keyboard once the browser shows: its text is replaced and Enter accepts.
void answer_browser(HeadlessApp& h, const fs::path& path) {
  h.frame(2);
  h.key(Key::A, Mods::Ctrl);  // select the proposed name
  gui::Event ctrl_up;         // Ctrl let go, as the window glue reports with the next key
  ctrl_up.kind = gui::Event::Kind::Key;
  h.push(ctrl_up);
  h.frame();
  h.type(path.string());
  h.frame();
  h.key(Key::Enter);
  h.frame(2);
}

void wait_for_load(HeadlessApp& h) {
  for (int i = 0; i < 1000 && h.app().loads.in_progress(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    h.frame();
  }
  h.frame();
}

TEST(FileBrowserWindow, SaveAsWritesTheChosenFileAndCancelChangesNothing) {
  TempDir dir;
  HeadlessApp h;
  h.start();
  draw_line(h, "0,0", "10,10");
  ASSERT_EQ(entity_count(h), 1u);

  command(h, "SAVEAS");
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  ASSERT_TRUE(h.app().file_dialog.open());
  h.key(Key::Escape);
  h.frame();
  EXPECT_FALSE(h.app().file_browser.open);
  EXPECT_FALSE(h.app().file_dialog.open());
  EXPECT_TRUE(active_modified(h));
  EXPECT_TRUE(fs::is_empty(dir.path()));

  command(h, "SAVEAS");
  answer_browser(h, dir / "plan");  // the filter's extension is added
  EXPECT_FALSE(h.app().file_browser.open) << h.app().file_browser.status.value_or("");
  EXPECT_TRUE(fs::exists(dir / "plan.dxf")) << h.app().file_browser.file_name;
  EXPECT_TRUE(history_has(h, "Saved 'plan.dxf'"));
  EXPECT_FALSE(active_modified(h));
  {
    const auto docs = h.app().documents->read();
    EXPECT_EQ(docs->active_document()->file_path, (dir / "plan.dxf").string());
  }
  // Typed text went to the browser, not to the command line.
  EXPECT_EQ(h.app().command_line.input, "");
}

TEST(FileBrowserWindow, OpenLoadsTheChosenDrawing) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_entities-2d.dxf");
  HeadlessApp h;
  h.start();
  command(h, "OPEN");
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  answer_browser(h, dxf);
  wait_for_load(h);
  const auto docs = h.app().documents->read();
  ASSERT_EQ(docs->documents.size(), 2u);
  EXPECT_EQ(docs->active_document()->file_path, dxf.string());
}

TEST(FileBrowserWindow, KeyboardChordsOpenAndSave) {
  TempDir dir;
  HeadlessApp h;
  h.start();
  ImGui::SetWindowFocus(nullptr);
  h.key(Key::O, Mods::Ctrl);
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  EXPECT_EQ(h.app().file_browser.title, "Open Drawing");
  h.key(Key::Escape);
  h.frame();
  ASSERT_FALSE(h.app().file_browser.open);
  draw_line(h, "0,0", "10,10");
  ImGui::SetWindowFocus(nullptr);
  h.key(Key::S, Mods::Ctrl | Mods::Shift);
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  EXPECT_TRUE(h.app().file_browser.save_mode);
  answer_browser(h, dir / "keys.dxf");
  ASSERT_TRUE(fs::exists(dir / "keys.dxf"));
  draw_line(h, "0,0", "5,5");
  ImGui::SetWindowFocus(nullptr);
  h.key(Key::S, Mods::Ctrl);  // the drawing has a file: saved without asking
  h.frame();
  EXPECT_FALSE(h.app().file_browser.open);
  EXPECT_FALSE(active_modified(h));
  EXPECT_TRUE(fs::exists(dir / "keys.bak"));
}

TEST(FileBrowserWindow, ListKeysRenameCopyPasteAndAskBeforeDeleting) {
  TempDir dir;
  talvern::test::write_file(dir / "a.dwg", "not read");
  HeadlessApp h;
  h.start();
  h.key(Key::O, Mods::Ctrl);
  h.frame(2);
  FileBrowser& b = h.app().file_browser;
  ASSERT_TRUE(b.open);
  b.navigate(dir.path());
  h.frame(2);
  ImGui::ClearActiveID();  // the keyboard leaves the name box for the list
  h.frame();
  ASSERT_EQ(b.entries.size(), 1u);
  b.select(0);
  h.key(Key::F2);
  h.frame(2);
  ASSERT_TRUE(b.renaming.has_value());
  h.key(Key::A, Mods::Ctrl);
  gui::Event ctrl_up;
  ctrl_up.kind = gui::Event::Kind::Key;
  h.push(ctrl_up);
  h.frame();
  h.type("b.dwg");
  h.frame();
  h.key(Key::Enter);
  h.frame(2);
  EXPECT_FALSE(b.renaming.has_value());
  EXPECT_TRUE(fs::exists(dir / "b.dwg")) << b.status.value_or("");
  EXPECT_FALSE(fs::exists(dir / "a.dwg"));
  EXPECT_TRUE(b.open);  // Enter renamed; it did not accept the browser

  ImGui::ClearActiveID();
  h.frame();
  b.select(0);
  h.key(Key::C, Mods::Ctrl);
  h.key(Key::V, Mods::Ctrl);
  h.frame(2);
  EXPECT_TRUE(fs::exists(dir / "b (2).dwg"));

  b.select(0);
  h.key(Key::Delete);
  h.frame(2);
  ASSERT_TRUE(b.pending_delete.has_value());
  const ImGuiWindow* confirm = ImGui::FindWindowByName("Confirm Delete###fd_delete_confirm");
  EXPECT_TRUE(confirm != nullptr && confirm->Active);
  h.key(Key::Escape);  // does nothing while the question shows
  h.frame();
  EXPECT_TRUE(b.open);
  EXPECT_TRUE(b.pending_delete.has_value());
  EXPECT_TRUE(fs::exists(*b.pending_delete));
}

TEST(UnsavedChangesPrompt, CancelKeepsNoDiscardsYesSavesFirst) {
  TempDir dir;
  HeadlessApp h;
  h.start();
  draw_line(h, "0,0", "10,10");

  command(h, "CLOSE");
  ASSERT_TRUE(h.app().pending_close.has_value());
  h.key(Key::Escape);  // Cancel
  h.frame();
  EXPECT_FALSE(h.app().pending_close.has_value());
  EXPECT_EQ(h.app().documents->read()->documents.size(), 1u);
  EXPECT_EQ(entity_count(h), 1u);

  command(h, "CLOSE");
  h.key(Key::N);  // No: closed without saving
  h.frame();
  EXPECT_FALSE(h.app().pending_close.has_value());
  EXPECT_TRUE(h.app().documents->read()->documents.empty());
  EXPECT_TRUE(fs::is_empty(dir.path()));

  // Yes on an untitled drawing asks for a file, then closes once it is written.
  {
    auto docs = h.app().documents->write();
    docs->new_drawing();
  }
  h.frame();
  draw_line(h, "0,0", "5,5");
  command(h, "CLOSE");
  h.key(Key::Y);
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  answer_browser(h, dir / "kept.dxf");
  EXPECT_TRUE(fs::exists(dir / "kept.dxf"));
  EXPECT_TRUE(h.app().documents->read()->documents.empty());
}

TEST(UnsavedChangesPrompt, ClosingTheWindowWithYesSavesThenExits) {
  TempDir dir;
  HeadlessApp h;
  h.start();
  draw_line(h, "0,0", "10,10");
  h.close_request();
  h.frame(2);
  ASSERT_EQ(h.app().pending_close, std::optional<PendingClose>(PendingClose::ExitApp));
  EXPECT_FALSE(h.app().exit_confirmed);
  h.key(Key::Y);
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  answer_browser(h, dir / "last.dxf");
  h.frame(2);
  EXPECT_TRUE(fs::exists(dir / "last.dxf"));
  EXPECT_TRUE(h.app().exit_confirmed);
  const auto& cmds = h.commands();
  EXPECT_TRUE(std::any_of(cmds.begin(), cmds.end(),
                          [](const gui::ViewportCommand& c) { return c.kind == gui::ViewportCommand::Kind::Close; }));
}

TEST(UnsavedChangesPrompt, CancellingTheSaveAsOfYesKeepsTheDrawing) {
  HeadlessApp h;
  h.start();
  draw_line(h, "0,0", "10,10");
  command(h, "CLOSE");
  h.key(Key::Enter);  // the default button: Yes
  h.frame();
  ASSERT_TRUE(h.app().file_browser.open);
  h.key(Key::Escape);
  h.frame(2);
  EXPECT_FALSE(h.app().close_after_save.has_value());
  EXPECT_EQ(h.app().documents->read()->documents.size(), 1u);
  EXPECT_TRUE(active_modified(h));
}

// Two lines, (0,0)-(10,0) and (20,0)-(30,0), viewed at 10 points per unit around (15, 0).
class PointerSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    h.start();
    draw_line(h, "0,0", "10,0");
    draw_line(h, "20,0", "30,0");
    ImGui::SetWindowFocus(nullptr);  // the pointer works the drawing area, not the command line
    {
      auto docs = h.app().documents->write();
      auto* doc = docs->active_document();
      doc->view.center = {15, 0};
      doc->view.center_f = {15, 0};
      doc->view.zoom = 10;
      doc->clear_selection();
      std::vector<cad::entities::EntityId> ids;
      for (const auto& [id, e] : doc->entities()) ids.push_back(id);
      std::sort(ids.begin(), ids.end(), [](auto a, auto b) { return a.value < b.value; });
      left = ids.at(0);
      right = ids.at(1);
    }
    h.frame(2);
  }
  kit::Vec2f screen(double x, double y) {
    const auto area = *h.app().viewport.rect;
    const kit::Vec2f c{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
    return {c.x + static_cast<float>((x - 15) * 10), c.y - static_cast<float>(y * 10)};
  }
  std::vector<cad::entities::EntityId> selected() {
    const auto docs = h.app().documents->read();
    std::vector<cad::entities::EntityId> out(docs->active_document()->selection.begin(),
                                             docs->active_document()->selection.end());
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.value < b.value; });
    return out;
  }
  void pointer(kit::Vec2f at, std::optional<bool> button = std::nullopt, Mods mods = Mods::None) {
    gui::Event move;
    move.kind = gui::Event::Kind::PointerMoved;
    move.pos = at;
    h.push(move);
    if (button) {
      gui::Event b;
      b.kind = gui::Event::Kind::PointerButton;
      b.pos = at;
      b.pressed = *button;
      b.mods = mods;
      h.push(b);
    }
    h.frame();
  }
  void click(double x, double y, Mods mods = Mods::None) {
    pointer(screen(x, y));
    pointer(screen(x, y), true, mods);
    pointer(screen(x, y), false, mods);
  }
  void drag(double x1, double y1, double x2, double y2, Mods mods = Mods::None) {
    pointer(screen(x1, y1));
    pointer(screen(x1, y1), true, mods);
    pointer(screen((x1 + x2) / 2, (y1 + y2) / 2));
    pointer(screen(x2, y2));
    pointer(screen(x2, y2), false, mods);
  }
  HeadlessApp h;
  cad::entities::EntityId left{}, right{};
};

TEST_F(PointerSelection, ClicksAddAndShiftClickRemoves) {
  ASSERT_TRUE(h.app().viewport.rect.has_value());
  click(5, 0);
  EXPECT_EQ(selected(), std::vector{left});
  click(25, 0);  // PICKADD on: added
  EXPECT_EQ(selected(), (std::vector{left, right}));
  click(2, 0, Mods::Shift);  // off the grips, which a press would drag
  EXPECT_EQ(selected(), std::vector{right});
  click(15, 5);  // empty space clears
  EXPECT_TRUE(selected().empty());
}

TEST_F(PointerSelection, LeftToRightIsAWindowRightToLeftACrossing) {
  drag(-1, -1, 12, 1);  // holds the left line whole, none of the right one
  EXPECT_EQ(selected(), std::vector{left});
  EXPECT_FALSE(h.app().last_crossing_window.has_value());
  drag(25, 1, 5, -1);  // touches both
  EXPECT_EQ(selected(), (std::vector{left, right}));
  ASSERT_TRUE(h.app().last_crossing_window.has_value());
  EXPECT_NEAR((*h.app().last_crossing_window)[0], 5.0, 0.2);
  drag(-1, -1, 12, 1, Mods::Shift);  // Shift takes them out
  EXPECT_EQ(selected(), std::vector{right});
}

TEST_F(PointerSelection, NothingIsSelectedWhileACommandTakesPoints) {
  command(h, "LINE");
  ImGui::SetWindowFocus(nullptr);
  h.frame();
  drag(-1, -1, 12, 1);
  EXPECT_TRUE(selected().empty());
}

TEST_F(PointerSelection, DraggingAGripStretchesTheEntityAsOneUndoStep) {
  click(5, 0);
  ASSERT_EQ(selected(), std::vector{left});
  h.app().osnap_on = false;  // the pointer itself, not a snap near it
  drag(10, 0, 10, 5);  // the end grip
  auto end_of_left = [&] {
    const auto docs = h.app().documents->read();
    const auto* line = dynamic_cast<const cad::entities::Line*>(docs->active_document()->entity(left));
    return line ? line->end : cad::entities::Point2{-1, -1};
  };
  EXPECT_NEAR(end_of_left().x, 10.0, 0.15);
  EXPECT_NEAR(end_of_left().y, 5.0, 0.15);
  EXPECT_EQ(selected(), std::vector{left});  // the drag is no window
  ImGui::SetWindowFocus(nullptr);
  command(h, "UNDO");
  EXPECT_EQ(end_of_left().x, 10.0);
  EXPECT_EQ(end_of_left().y, 0.0);
}

kit::Vec2 line_start(HeadlessApp& h, cad::entities::EntityId id) {
  const auto docs = h.app().documents->read();
  const auto* line = dynamic_cast<const cad::entities::Line*>(docs->active_document()->entity(id));
  return line ? line->start : kit::Vec2{-1, -1};
}
kit::Vec2 line_end(HeadlessApp& h, cad::entities::EntityId id) {
  const auto docs = h.app().documents->read();
  const auto* line = dynamic_cast<const cad::entities::Line*>(docs->active_document()->entity(id));
  return line ? line->end : kit::Vec2{-1, -1};
}

TEST_F(PointerSelection, AClickedGripIsHotAndTheNextClickStretchesIt) {
  click(5, 0);
  ASSERT_EQ(selected(), std::vector{left});
  h.app().osnap_on = false;
  click(10, 0);  // the end grip, clicked without dragging
  ASSERT_TRUE(h.app().hot_grip.has_value());
  EXPECT_EQ(h.app().hot_grip->id, left);
  EXPECT_EQ(selected(), std::vector{left});
  click(10, 5);
  EXPECT_FALSE(h.app().hot_grip.has_value());
  EXPECT_NEAR(line_end(h, left).x, 10.0, 0.15);
  EXPECT_NEAR(line_end(h, left).y, 5.0, 0.15);
  ImGui::SetWindowFocus(nullptr);
  command(h, "UNDO");
  EXPECT_EQ(line_end(h, left).y, 0.0);
}

TEST_F(PointerSelection, SpaceTurnsTheHotGripIntoAMoveFromIt) {
  click(5, 0);
  h.app().osnap_on = false;
  click(10, 0);
  ASSERT_TRUE(h.app().hot_grip.has_value());
  h.key(Key::Space);
  h.frame();
  const auto lines = h.history();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "** MOVE **"), lines.end());
  EXPECT_EQ(h.app().command_line.active_command, "MOVE");
  click(12, 3);  // the second point: the grip's base goes there
  EXPECT_NEAR(line_start(h, left).x, 2.0, 0.15);
  EXPECT_NEAR(line_start(h, left).y, 3.0, 0.15);
  EXPECT_NEAR(line_end(h, left).x, 12.0, 0.15);
  h.frame();
  EXPECT_FALSE(h.app().hot_grip.has_value());  // the grip edit ended with the command
}

TEST_F(PointerSelection, GripMenuCopyPlacesCopiesFromTheGripAndUndoTakesThemBack) {
  click(5, 0);
  h.app().osnap_on = false;
  click(10, 0);
  ASSERT_TRUE(h.app().hot_grip.has_value());
  grip_copy(h.app());
  EXPECT_EQ(h.app().command_line.active_command, "COPY");
  click(10, 5);
  EXPECT_EQ(entity_count(h), 3u);
  EXPECT_NEAR(line_start(h, left).y, 0.0, 1e-12);  // the source stays
  grip_undo(h.app());
  h.frame();
  EXPECT_EQ(entity_count(h), 2u);
}

TEST_F(PointerSelection, RightClickOnAHotGripOpensItsMenuAndEscapeEndsTheEdit) {
  click(5, 0);
  click(10, 0);
  ASSERT_TRUE(h.app().hot_grip.has_value());
  gui::Event b;
  b.kind = gui::Event::Kind::PointerButton;
  b.button = gui::Button::Right;
  b.pos = screen(10, 0);
  b.pressed = true;
  h.push(b);
  h.frame();
  b.pressed = false;
  h.push(b);
  h.frame(2);
  EXPECT_TRUE(h.app().grip_menu_at.has_value());
  h.key(Key::Escape);
  h.frame(2);
  EXPECT_FALSE(h.app().hot_grip.has_value());
  EXPECT_FALSE(h.app().grip_menu_at.has_value());
  EXPECT_EQ(line_end(h, left).x, 10.0);
}

TEST_F(PointerSelection, EscapeDuringAGripDragLeavesTheEntity) {
  click(2, 0);
  ASSERT_EQ(selected(), std::vector{left});
  h.app().osnap_on = false;
  pointer(screen(10, 0));
  pointer(screen(10, 0), true);
  pointer(screen(10, 5));
  ASSERT_TRUE(h.app().grip_drag.has_value());
  h.key(Key::Escape);
  pointer(screen(10, 5), false);
  const auto docs = h.app().documents->read();
  const auto* line = dynamic_cast<const cad::entities::Line*>(docs->active_document()->entity(left));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->end.y, 0.0);
}

TEST(Autosave, CopiesTheDrawingIntoTheFolderOnItsInterval) {
  TempDir dir;
  HeadlessApp h;
  h.start();
  draw_line(h, "0,0", "10,10");
  command(h, "SAVEAS");
  answer_browser(h, dir / "work.dxf");
  ASSERT_TRUE(fs::exists(dir / "work.dxf"));
  draw_line(h, "0,0", "5,0");  // unsaved work: the copy must not count as a save
  App& app = h.app();
  app.autosave_enabled = true;
  app.autosave_interval_secs = 30.0;
  app.autosave_dir = (dir / "auto").string();
  for (int i = 0; i < 20; ++i) {
    h.advance(1.0);
    h.frame();
  }
  EXPECT_FALSE(fs::exists(dir / "auto"));  // not yet: under 30 s of frame time
  for (int i = 0; i < 15; ++i) {
    h.advance(1.0);
    h.frame();
  }
  ASSERT_TRUE(fs::exists(dir / "auto"));
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(dir / "auto")) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename().string().rfind("work_", 0), 0u);
  EXPECT_EQ(copies[0].extension(), ".dxf");
  EXPECT_TRUE(app.last_autosave.has_value());
  EXPECT_TRUE(active_modified(h));
}

TEST(Autosave, SettingsRoundTripAndIntervalIsClamped) {
  platform::KvStorage storage;
  storage.set("autosave_enabled", "true");
  storage.set("autosave_interval_secs", "5.0");
  storage.set("autopurge_on_save", "true");
  HeadlessApp h(std::move(storage));
  EXPECT_TRUE(h.app().autosave_enabled);
  EXPECT_EQ(h.app().autosave_interval_secs, 30.0);
  EXPECT_TRUE(h.app().autopurge_on_save);
  h.app().autosave_interval_secs = 45.5;
  h.app().panel.floating = true;
  h.app().save(h.storage());
  App again(AppInit{&h.storage(), false});
  EXPECT_EQ(again.autosave_interval_secs, 45.5);
  EXPECT_TRUE(again.panel.floating);  // the command line comes back floating
}

TEST(DeltaSave, DrawingOpenedFromDxfSavesOnlyItsChanges) {
  TALVERN_REQUIRE_TESTDATA(source, "dxf/2000_entities-2d.dxf");
  TempDir dir;
  const fs::path copy = dir / "drawing.dxf";
  fs::copy_file(source, copy);
  HeadlessApp h;
  h.start();
  gui::Event drop;
  drop.kind = gui::Event::Kind::Drop;
  drop.paths = {copy};
  h.push(std::move(drop));
  h.frame();
  wait_for_load(h);
  std::size_t before = 0;
  {
    auto docs = h.app().documents->write();
    auto* doc = docs->active_document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->file_path, copy.string());
    const DxfSource* entry = h.app().dxf_sources.find(*doc);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->baseline.has_value());  // taken at open
    before = doc->entities().size();
    // One entity selected for ERASE.
    cad::entities::EntityId first = doc->entities().begin()->first;
    for (const auto& [id, e] : doc->entities()) first = std::min(first, id, [](auto a, auto b) { return a.value < b.value; });
    doc->selection.insert(first);
  }
  command(h, "ERASE");
  ASSERT_EQ(entity_count(h), before - 1);
  command(h, "SAVE");
  EXPECT_TRUE(history_has(h, "Saved 'drawing.dxf'"));
  {
    auto docs = h.app().documents->read();
    const DxfSource* entry = h.app().dxf_sources.find(*docs->active_document());
    // The delta road keeps the parsed file in step with the drawing; a full export would drop it.
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->baseline.has_value());
    EXPECT_EQ(entry->baseline->entities.size(), before - 1);  // renewed by the delta save
  }
  // The backup is the file as it was before.
  EXPECT_EQ(talvern::test::read_file(dir / "drawing.bak"), talvern::test::read_file(source));
}

// A layer named `name` in the active drawing, added or taken out as the layer commands would.
void set_layer(HeadlessApp& h, const std::string& name, bool present) {
  auto docs = h.app().documents->write();
  auto* doc = docs->active_document();
  if (present) {
    core::document::Layer layer;
    layer.name = name;
    doc->layers.add(layer);
  } else {
    std::erase_if(doc->layers.layers, [&](const core::document::Layer& l) { return l.name == name; });
    doc->layers.rebuild_index();
  }
  doc->mark_dirty();
}

bool has_layer(HeadlessApp& h, const std::string& name) {
  const auto docs = h.app().documents->read();
  return docs->active_document()->layers.get(name) != nullptr;
}

TEST(DeltaSave, AfterAWholeSaveTheParsedFileIsNoLongerUsed) {
  TALVERN_REQUIRE_TESTDATA(source, "dxf/2000_entities-2d.dxf");
  TempDir dir;
  const fs::path copy = dir / "drawing.dxf";
  fs::copy_file(source, copy);
  HeadlessApp h;
  h.start();
  gui::Event drop;
  drop.kind = gui::Event::Kind::Drop;
  drop.paths = {copy};
  h.push(std::move(drop));
  h.frame();
  wait_for_load(h);
  auto entry = [&] {
    const auto docs = h.app().documents->read();
    return h.app().dxf_sources.find(*docs->active_document());
  };
  set_layer(h, "SCRATCH_LAYER", true);  // an added table record travels with the changes
  handlers::handle_save(h.app());
  ASSERT_NE(entry(), nullptr);
  EXPECT_NE(talvern::test::read_file(copy).find("SCRATCH_LAYER"), std::string::npos);
  set_layer(h, "SCRATCH_LAYER", false);  // a removed one needs the whole drawing written
  handlers::handle_save(h.app());
  EXPECT_EQ(entry(), nullptr);
  EXPECT_EQ(talvern::test::read_file(copy).find("SCRATCH_LAYER"), std::string::npos);
  // An unchanged save now writes the drawing, not the parse it was read from.
  handlers::handle_save(h.app());
  EXPECT_EQ(talvern::test::read_file(copy).find("SCRATCH_LAYER"), std::string::npos);
}

TEST(SaveOptions, BackupSwitchAndAutopurgeReachTheSave) {
  struct Case {
    bool backup, autopurge;
  } cases[] = {{true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.backup);
    TempDir dir;
    settings::OptionsSettings options = settings::OptionsSettings::current();
    options.create_backup = c.backup;
    settings::OptionsSettings::set_current(options);
    HeadlessApp h;
    h.start();
    h.app().autopurge_on_save = c.autopurge;
    draw_line(h, "0,0", "10,10");
    command(h, "SAVEAS");
    answer_browser(h, dir / "p.dxf");
    ASSERT_TRUE(fs::exists(dir / "p.dxf"));
    set_layer(h, "NOTHING_ON_IT", true);
    draw_line(h, "0,0", "5,5");
    handlers::handle_save(h.app());
    EXPECT_EQ(fs::exists(dir / "p.bak"), c.backup);
    EXPECT_EQ(has_layer(h, "NOTHING_ON_IT"), !c.autopurge);
    EXPECT_EQ(talvern::test::read_file(dir / "p.dxf").find("NOTHING_ON_IT") == std::string::npos, c.autopurge);
  }
}

}  // namespace
}  // namespace orvo::ui::app::test
