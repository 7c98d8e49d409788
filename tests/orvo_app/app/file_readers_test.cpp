// The background open picks the drawing reader by extension: DWG files open as documents, and a
// damaged one ends as a failed load, never as a crash.

#include <orvo/ui/app/file_loads.hpp>
#include <orvo/ui/app/file_readers.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace app = orvo::ui::app;

std::optional<app::LoadOutcome> load(const std::filesystem::path& path) {
  app::FileLoads loads;
  loads.set_reader_lookup(app::drawing_reader_for);
  loads.open_in_background(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto outcome = loads.poll()) return outcome;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

TEST(FileReaders, DwgExtensionsHaveAReader) {
  for (const char* e : {"dxf", "dwg", "dws", "dwt"}) EXPECT_TRUE(static_cast<bool>(app::drawing_reader_for(e))) << e;
  EXPECT_FALSE(static_cast<bool>(app::drawing_reader_for("txt")));
}

TEST(FileReaders, AnUnsupportedDwgReleaseWarnsAndTheLoadGoesOn) {
  talvern::test::TempDir dir;
  talvern::test::write_file(dir / "old.dwg", std::string("AC1009") + std::string(200, '\0'));
  talvern::test::write_file(dir / "new.dwg", std::string("AC1032") + std::string(200, '\0'));
  app::FileLoads loads;
  loads.set_reader_lookup(app::drawing_reader_for);
  loads.open_in_background(dir / "old.dwg");
  EXPECT_EQ(loads.take_warnings(),
            std::vector<std::string>{"AutoCAD R12 DWG format is not supported. File may not display correctly."});
  EXPECT_TRUE(loads.in_progress());
  while (!loads.poll()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  loads.open_in_background(dir / "new.dwg");
  EXPECT_TRUE(loads.take_warnings().empty());
  while (!loads.poll()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(FileReaders, DwgOpensInTheBackground) {
  TALVERN_REQUIRE_TESTDATA(file, "dwg/example_2018.dwg");
  auto outcome = load(file);
  ASSERT_TRUE(outcome.has_value());
  ASSERT_EQ(outcome->kind, app::LoadOutcome::Kind::Loaded) << outcome->message;
  ASSERT_NE(outcome->document, nullptr);
  EXPECT_EQ(outcome->document->name, "example_2018");
  EXPECT_FALSE(outcome->document->entities().empty());
}

TEST(FileReaders, DamagedDwgFailsTheLoad) {
  TALVERN_REQUIRE_TESTDATA(file, "dwg/example_2018.dwg");
  talvern::test::TempDir dir;
  const std::string bytes = talvern::test::read_file(file);
  talvern::test::write_file(dir / "cut.dwg", std::string_view(bytes).substr(0, 200));
  auto outcome = load(dir / "cut.dwg");
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->kind, app::LoadOutcome::Kind::Failed);
  EXPECT_FALSE(outcome->message.empty());
}


TEST(FileReaders, DrawingSavedOnAPaperLayoutOpensOnItsWholeSheet) {
  // viewports.dxf was saved on Layout1; its saved view belongs to the model.
  TALVERN_REQUIRE_TESTDATA(file, "dxf/viewports.dxf");
  auto doc = app::drawing_reader_for("dxf")(file);
  ASSERT_TRUE(doc.has_value());
  orvo::core::document::Document& d = *doc->document;
  ASSERT_FALSE(d.layout().is_model);
  EXPECT_GT(d.view.zoom, 0.0f) << "no model view height waits to be applied";
  app::apply_initial_view(d, std::nullopt, std::nullopt, {1280.0f, 620.0f});
  const orvo::core::document::PaperPlacement sheet = d.layout().paper_placement();
  ASSERT_GT(sheet.width, 0.0);
  EXPECT_NEAR(d.view.center.x, sheet.origin.x + sheet.width / 2, 1e-5);  // the view keeps single precision
  EXPECT_NEAR(d.view.center.y, sheet.origin.y + sheet.height / 2, 1e-5);  // the view keeps single precision
  EXPECT_NEAR(d.view.zoom, std::min(1280.0 / sheet.width, 620.0 / sheet.height) * 0.95, 1e-3);
}
}  // namespace

// An import loads like an open but is marked for merging into the active drawing; its notice
// names the probed release, or the file when the probe finds none, and no release warning is
// raised for it. While a load is pending a further import changes nothing.
TEST(FileReaders, ImportAnnouncesItselfAndIsMarkedAsAnImport) {
  talvern::test::TempDir dir;
  talvern::test::write_file(dir / "old.dwg", std::string("AC1009") + std::string(200, '\0'));
  talvern::test::write_file(dir / "notes.bin", std::string("not a drawing"));
  app::FileLoads loads;
  loads.set_reader_lookup(app::drawing_reader_for);
  EXPECT_EQ(loads.spawn_import_thread(dir / "old.dwg"), std::optional<std::string>("Importing an AutoCAD R12 DWG file."));
  EXPECT_TRUE(loads.take_warnings().empty());
  ASSERT_TRUE(loads.in_progress());
  EXPECT_TRUE(loads.pending()->import);
  EXPECT_EQ(loads.spawn_import_thread(dir / "notes.bin"), std::nullopt);
  EXPECT_EQ(loads.pending()->path, dir / "old.dwg");
  std::optional<app::LoadOutcome> outcome;
  while (!(outcome = loads.poll())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(outcome->import);

  EXPECT_EQ(loads.spawn_import_thread(dir / "notes.bin"), std::optional<std::string>("Importing 'notes.bin'..."));
  EXPECT_TRUE(loads.in_progress());
  while (!(outcome = loads.poll())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(outcome->import);
  loads.open_in_background(dir / "old.dwg");
  while (!(outcome = loads.poll())) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(outcome->import);
}
