// SAVE, SAVEAS and OPEN through the command line and the file browser's hand-off, against real
// files in a temporary folder.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/file_readers.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/file_commands.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>

#include <support/temp_dir.hpp>
#include <support/testdata.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
namespace fs = std::filesystem;
using command_line::HistoryKind;
using talvern::test::read_file;
using talvern::test::TempDir;
using talvern::test::write_file;

std::vector<std::string> describe_all(const core::document::Document& doc) {
  std::vector<std::string> out;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      out.push_back(fmt::format("line {:.3f},{:.3f} {:.3f},{:.3f}", l->start.x, l->start.y, l->end.x, l->end.y));
    } else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) {
      out.push_back(fmt::format("circle {:.3f},{:.3f} r{:.3f}", c->center.x, c->center.y, c->radius));
    } else {
      out.push_back("other");
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

struct Session {
  App app{AppInit{nullptr, false}};
  Session() { app.documents->write()->new_drawing(); }
  void type(const std::string& line) {
    app.command_line.input = line;
    app.command_line.submit();
    drain_command_events(app);
  }
  void run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) type(l);
  }
  core::document::Document& doc() { return *app.documents->write()->active_document(); }
  std::vector<std::string> entities() { return describe_all(doc()); }
  const command_line::HistoryEntry& last_line() const { return app.command_line.history.back(); }
};

std::vector<std::string> reopen(const fs::path& path) {
  auto loaded = drawing_reader_for("dxf")(path);
  if (!loaded) return {"load failed: " + loaded.error().to_string()};
  return describe_all(*loaded->document);
}

// The $ACADVER written in an ASCII DXF file.
std::string acad_version(const fs::path& path) {
  const std::string text = read_file(path);
  const std::size_t at = text.find("$ACADVER");
  if (at == std::string::npos) return "none";
  std::size_t v = text.find("AC", at + 8);
  return v == std::string::npos ? "none" : text.substr(v, 6);
}

TEST(SaveCommands, FirstSaveAsksForAFileThenSaveWritesItAgain) {
  TempDir dir;
  Session s;
  s.run({"LINE", "0,0", "10,0", "", "CIRCLE", "5,5", "7.5,5"});
  ASSERT_TRUE(s.doc().modified());
  s.type("QSAVE");
  // No file yet: Save As asks, proposing the drawing's name in the current format.
  ASSERT_TRUE(s.app.file_dialog.open());
  const FileDialogRequest& r = *s.app.file_dialog.request;
  EXPECT_EQ(r.title, "Save As \u2014 AutoCAD 2018 DXF (*.dxf)");
  EXPECT_EQ(r.default_name, s.doc().name + ".dxf");
  ASSERT_EQ(r.filters.size(), 17u);
  EXPECT_EQ(r.filters[r.selected_filter].label, "AutoCAD 2018 DXF (*.dxf)");
  EXPECT_EQ(r.filters.back().label, "All Files (*.*)");
  EXPECT_TRUE(r.save_mode);

  // A name without an extension gets the current format's one.
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / "plan", std::nullopt));
  const fs::path plan = dir / "plan.dxf";
  ASSERT_TRUE(fs::exists(plan));
  EXPECT_EQ(s.last_line().text, "Saved 'plan.dxf': 2 entities written");
  EXPECT_EQ(s.last_line().kind, HistoryKind::Notice);
  EXPECT_FALSE(s.doc().modified());
  EXPECT_FALSE(s.app.has_unsaved);
  EXPECT_EQ(s.doc().file_path, plan.string());
  EXPECT_EQ(s.doc().name, "plan");  // the title follows the file
  EXPECT_FALSE(s.app.file_dialog.open());
  EXPECT_EQ(reopen(plan), s.entities());
  EXPECT_EQ(reopen(plan), (std::vector<std::string>{"circle 5.000,5.000 r2.500", "line 0.000,0.000 10.000,0.000"}));

  // Now SAVE writes straight to the file, keeping the previous one as the backup.
  s.run({"LINE", "0,0", "0,10", ""});
  s.type("SAVE");
  EXPECT_FALSE(s.app.file_dialog.open());
  EXPECT_EQ(s.last_line().text, "Saved 'plan.dxf': 3 entities written");
  EXPECT_EQ(reopen(plan).size(), 3u);
  EXPECT_EQ(reopen(dir / "plan.bak").size(), 2u);
}

TEST(SaveCommands, FailedSaveLeavesTheFileAndTheChangesAsTheyWere) {
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0"});
  s.type("SAVEAS");
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / "part.dxf", std::nullopt));
  const std::string before = read_file(dir / "part.dxf");
  ASSERT_FALSE(before.empty());

  // The writer's temporary file cannot be made: a folder with something in it sits there.
  fs::create_directories(dir / "part.dxf.orvotmp");
  write_file(dir / "part.dxf.orvotmp" / "blocker", "x");
  s.run({"LINE", "0,0", "3,3", ""});
  s.type("SAVE");
  EXPECT_EQ(s.last_line().kind, HistoryKind::Error);
  EXPECT_TRUE(s.last_line().text.starts_with("Failed to save 'part.dxf': ")) << s.last_line().text;
  EXPECT_TRUE(read_file(dir / "part.dxf") == before) << "the old file changed";
  EXPECT_TRUE(s.doc().modified());
}

TEST(SaveCommands, NoFileIsWrittenOverASourceThatIsNotDxf) {
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0"});
  // A DWG cannot be written: the error says so and the file stays.
  write_file(dir / "Plan.DWG", "AC1032 original bytes");
  s.doc().file_path = (dir / "Plan.DWG").string();
  s.type("SAVE");
  EXPECT_EQ(s.last_line().kind, HistoryKind::Error);
  EXPECT_TRUE(s.last_line().text.starts_with("Failed to save 'Plan.DWG': DWG files cannot be written"))
      << s.last_line().text;
  EXPECT_EQ(read_file(dir / "Plan.DWG"), "AC1032 original bytes");
  EXPECT_TRUE(s.doc().modified());
  EXPECT_FALSE(s.app.file_dialog.open());

  // A drawing from another kind of file goes to Save As instead of overwriting its source.
  write_file(dir / "site.dgn", "DGN bytes");
  s.doc().file_path = (dir / "site.dgn").string();
  s.type("SAVE");
  EXPECT_TRUE(s.app.file_dialog.open());
  EXPECT_EQ(read_file(dir / "site.dgn"), "DGN bytes");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

struct SaveAsCase {
  const char* name;
  SaveFormat current;
  std::optional<std::size_t> filter;
  const char* chosen;
  const char* written;   // file expected afterwards; empty: nothing written
  const char* version;   // its $ACADVER
};

class SaveAsDispatch : public ::testing::TestWithParam<SaveAsCase> {};

TEST_P(SaveAsDispatch, FormatComesFromTheFilterElseTheExtension) {
  const SaveAsCase& c = GetParam();
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0"});
  s.app.save_dxf_version = c.current;
  s.type("SAVEAS");
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / c.chosen, c.filter));
  if (*c.written == '\0') {
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(s.last_line().kind, HistoryKind::Error);
    EXPECT_FALSE(s.doc().file_path.has_value());
    return;
  }
  ASSERT_TRUE(fs::exists(dir / c.written)) << c.written;
  EXPECT_EQ(acad_version(dir / c.written), c.version);
  EXPECT_EQ(s.doc().file_path, (dir / c.written).string());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsDispatch,
    ::testing::Values(
        // The filter decides and the path is used as chosen.
        SaveAsCase{"filter_r2007_into_dwg_name", SaveFormat::DxfR2018, 12, "a.dwg", "a.dwg", "AC1021"},
        SaveAsCase{"filter_r12", SaveFormat::DxfR2018, 15, "b.dxf", "b.dxf", "AC1009"},
        // "All Files" or no filter: the extension decides.
        SaveAsCase{"all_files_upper_dxf", SaveFormat::DwgR2013, 16, "c.DXF", "c.DXF", "AC1032"},
        SaveAsCase{"no_extension_takes_current", SaveFormat::DxfR12, std::nullopt, "d", "d.dxf", "AC1009"},
        SaveAsCase{"txt_replaced", SaveFormat::DxfR2000, std::nullopt, "e.txt", "e.dxf", "AC1015"},
        SaveAsCase{"dot_first_name", SaveFormat::DxfR2010, std::nullopt, ".f", ".f.dxf", "AC1024"},
        // DWG is refused and nothing is written.
        SaveAsCase{"dwg_extension", SaveFormat::DxfR2018, std::nullopt, "g.dwg", "", ""},
        SaveAsCase{"dwg_filter", SaveFormat::DxfR2018, 0, "h.dxf", "", ""}),
    [](const ::testing::TestParamInfo<SaveAsCase>& i) { return std::string(i.param.name); });

TEST(SaveCommands, DxfOutWritesACopyAndLeavesTheDrawingsFileAlone) {
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0", "DXFOUT R12"});
  EXPECT_TRUE(s.app.command_line.history.size() >= 1);
  bool said = false;
  for (const auto& h : s.app.command_line.history) {
    said = said || h.text == "Current DXF settings: Format= ASCII Version= AutoCAD R12 DXF (*.dxf)";
  }
  EXPECT_TRUE(said);
  ASSERT_TRUE(s.app.file_dialog.open());
  EXPECT_EQ(s.app.file_dialog.request->title, "Export as AutoCAD R12 DXF (*.dxf)");
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / "copy.dxf", std::nullopt));
  EXPECT_EQ(acad_version(dir / "copy.dxf"), "AC1009");
  EXPECT_EQ(s.last_line().text, fmt::format("Exported: {} (AutoCAD R12 DXF (*.dxf))", (dir / "copy.dxf").string()));
  EXPECT_TRUE(s.doc().modified());
  EXPECT_FALSE(s.doc().file_path.has_value());
  EXPECT_EQ(reopen(dir / "copy.dxf"), (std::vector<std::string>{"circle 0.000,0.000 r1.000"}));

  // Binary once asked for stays on.
  s.run({"DXFOUTB"});
  s.app.file_dialog.close();
  s.run({"DXFOUT R2000"});
  EXPECT_EQ(s.app.command_line.history[s.app.command_line.history.size() - 1].text,
            "Current DXF settings: Format= Binary Version= AutoCAD 2000 DXF (*.dxf)");
}

TEST(UnsavedChanges, YesClosesOnlyOnceTheDrawingIsWritten) {
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0", "SAVEAS"});
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / "a.dxf", std::nullopt));
  s.run({"LINE 0,0 5,5", "", "NEW", "CLOSE"});  // the new, clean drawing closes at once
  ASSERT_EQ(s.app.documents->read()->documents.size(), 1u);

  // A save that fails keeps the drawing open with its changes.
  fs::create_directories(dir / "a.dxf.orvotmp");
  write_file(dir / "a.dxf.orvotmp" / "x", "x");
  s.run({"CLOSE"});
  ASSERT_EQ(s.app.pending_close, PendingClose::CloseActive);
  answer_unsaved_changes(s.app, true);
  EXPECT_EQ(s.last_line().kind, HistoryKind::Error);
  EXPECT_EQ(s.app.documents->read()->documents.size(), 1u);
  EXPECT_TRUE(s.doc().modified());

  // Once the file can be written, Yes saves and then closes.
  fs::remove_all(dir / "a.dxf.orvotmp");
  s.run({"CLOSE"});
  answer_unsaved_changes(s.app, true);
  EXPECT_TRUE(s.app.documents->read()->documents.empty());
  EXPECT_EQ(reopen(dir / "a.dxf").size(), 2u);
}

TEST(UnsavedChanges, YesWithoutAFileWaitsForSaveAsAndNoDropsTheChanges) {
  TempDir dir;
  Session s;
  s.run({"CIRCLE", "0,0", "1,0", "EXIT"});
  ASSERT_EQ(s.app.pending_close, PendingClose::ExitApp);
  answer_unsaved_changes(s.app, true);
  ASSERT_TRUE(s.app.file_dialog.open());
  EXPECT_FALSE(s.app.exit_confirmed);
  ASSERT_TRUE(confirm_file_dialog(s.app, dir / "b.dxf", std::nullopt));
  EXPECT_TRUE(s.app.exit_confirmed);

  Session t;
  t.run({"CIRCLE", "0,0", "1,0", "CLOSE"});
  answer_unsaved_changes(t.app, false);
  EXPECT_TRUE(t.app.documents->read()->documents.empty());
}

TEST(OpenCommand, TheChosenFileLoadsAndASecondOpenWaits) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/2000_entities-2d.dxf");
  Session s;
  s.type("OPEN");
  ASSERT_TRUE(s.app.file_dialog.open());
  const FileDialogRequest& r = *s.app.file_dialog.request;
  EXPECT_EQ(r.title, "Open Drawing");
  ASSERT_EQ(r.filters.size(), 7u);
  EXPECT_EQ(r.filters.front().label, "Drawing (*.dwg)");
  EXPECT_EQ(r.filters.back().label, "All Files (*.*)");
  EXPECT_FALSE(r.save_mode);
  // A second OPEN while the browser is open keeps the first request.
  s.type("OPEN");
  ASSERT_TRUE(confirm_file_dialog(s.app, path, 1));
  ASSERT_TRUE(s.app.loads.in_progress());
  s.type("OPEN");
  EXPECT_EQ(s.last_line().text, "A file is already being loaded. Please wait.");
  EXPECT_FALSE(s.app.file_dialog.open());
  std::optional<LoadOutcome> got;
  for (int i = 0; i < 2000 && !got; ++i) {
    got = s.app.loads.poll();
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->kind, LoadOutcome::Kind::Loaded) << got->message;
  EXPECT_FALSE(got->document->entities().empty());
  EXPECT_EQ(got->document->file_path, path.string());
}

TEST(OpenCommand, EscapeClosesTheBrowserWithoutRunningIt) {
  Session s;
  s.type("OPEN");
  ASSERT_TRUE(s.app.file_dialog.open());
  handle_command_event(s.app, command_line::CommandEvent(command_line::ev::Cancel{}));
  EXPECT_FALSE(s.app.file_dialog.open());
  EXPECT_FALSE(confirm_file_dialog(s.app, "/nonexistent.dxf", std::nullopt));
  EXPECT_FALSE(s.app.loads.in_progress());
}

}  // namespace
}  // namespace orvo::ui::app::handlers
