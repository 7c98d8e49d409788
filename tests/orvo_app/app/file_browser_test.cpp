#include <orvo/ui/app/file_browser.hpp>

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace orvo::ui::app {
namespace {

namespace fs = std::filesystem;
using handlers::FileDialogRequest;
using handlers::FileFilter;
using talvern::test::TempDir;
using talvern::test::write_file;

FileDialogRequest request(bool save, std::vector<FileFilter> filters, std::string name = {}) {
  FileDialogRequest r;
  r.title = save ? "Save As" : "Open Drawing";
  r.save_mode = save;
  r.filters = std::move(filters);
  r.default_name = std::move(name);
  return r;
}

std::vector<std::string> names(const FileBrowser& b) {
  std::vector<std::string> out;
  for (const auto& e : b.entries) out.push_back(e.is_dir ? e.name + "/" : e.name);
  return out;
}

TEST(FileBrowser, FilterMatchesByExtensionIgnoringCase) {
  const FileFilter dwg{"Drawing (*.dwg)", {"dwg"}};
  const FileFilter all{"All Files (*.*)", {"*"}};
  const FileFilter none{"Nothing", {}};
  struct Case {
    const FileFilter& f;
    const char* name;
    bool match;
  } cases[] = {{dwg, "archive.tar.DWG", true}, {dwg, ".dwg", false},  {dwg, "plan.dxf", false},
               {dwg, "plan", false},           {all, "README", true}, {none, "plan.dwg", false}};
  for (const Case& c : cases) EXPECT_EQ(matches_filter(c.f, c.name), c.match) << c.name;
}

TEST(FileBrowser, ListingKeepsFoldersAndMatchingFilesFoldersFirstHiddenLeftOut) {
  TempDir dir;
  fs::create_directories(dir / "zeta");
  fs::create_directories(dir / "Alpha");
  fs::create_directories(dir / ".hidden");
  write_file(dir / "b.dxf", "0\nEOF\n");
  write_file(dir / "A.DXF", "0\nEOF\n");
  write_file(dir / "notes.txt", "x");
  write_file(dir / ".secret.dxf", "x");
  FileBrowser b;
  b.open_for(request(false, {{"DXF (*.dxf)", {"dxf"}}, {"All Files (*.*)", {"*"}}}), dir.path());
  b.refresh_if_needed();
  EXPECT_EQ(names(b), (std::vector<std::string>{"Alpha/", "zeta/", "A.DXF", "b.dxf"}));
  b.sort_by(SortColumn::Name, false);  // descending: folders stay on top
  EXPECT_EQ(names(b), (std::vector<std::string>{"zeta/", "Alpha/", "b.dxf", "A.DXF"}));
  b.set_filter(1);
  b.refresh_if_needed();
  EXPECT_EQ(b.entries.size(), 5u);
}

TEST(FileBrowser, NavigationErrorsSayWhy) {
  TempDir dir;
  write_file(dir / "plan.dxf", "x");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.refresh_if_needed();
  for (const fs::path& p : {dir / "missing", dir / "plan.dxf"}) {
    b.navigate(p);
    EXPECT_EQ(b.current_dir, dir.path());
    EXPECT_EQ(b.status, "Not a folder: " + p.string());
  }
  if (geteuid() != 0) {  // root reads every folder
    // A folder that exists but cannot be read becomes current and says why it is empty.
    fs::create_directories(dir / "locked");
    ::chmod((dir / "locked").c_str(), 0);
    b.navigate(dir / "locked");
    b.refresh_if_needed();
    EXPECT_EQ(b.current_dir, dir / "locked");
    ASSERT_TRUE(b.status.has_value());
    EXPECT_EQ(b.status->rfind("Cannot open " + (dir / "locked").string() + ": ", 0), 0u) << *b.status;
    ::chmod((dir / "locked").c_str(), 0755);
  }
  b.navigate("/");
  b.go_up();  // the root has no parent: nothing happens
  EXPECT_EQ(b.current_dir, fs::path("/"));
}

TEST(FileBrowser, DrivesAreRootAndRealMountsSorted) {
  const std::string mounts =
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/usb\\040stick vfat rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "/dev/sda2 /home ext4 rw 0 0\n"
      "overlay / overlay rw 0 0\n"
      "garbage\n";
  EXPECT_EQ(browser_drives(mounts), (std::vector<fs::path>{"/", "/home", "/media/usb stick"}));
}

TEST(FileBrowser, RecentPlaceOnlyAfterAnAcceptedChoice) {
  TempDir dir;
  write_file(dir / "a.dxf", "x");
  auto has_recent = [](const FileBrowser& b) {
    const auto places = browser_places(b.last_dir);
    return std::any_of(places.begin(), places.end(), [](const auto& p) { return p.first == "Recent"; });
  };
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  EXPECT_FALSE(has_recent(b));
  b.file_name = "a.dxf";
  b.accept();
  ASSERT_EQ(b.result, dir / "a.dxf");
  EXPECT_TRUE(has_recent(b));
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}));  // starts where the last choice was made
  EXPECT_EQ(b.current_dir, dir.path());
}

TEST(FileBrowser, SaveAddsTheFilterExtensionAndAsksBeforeReplacing) {
  TempDir dir;
  write_file(dir / "plan.dxf", "old");
  struct Case {
    std::string typed;
    std::vector<std::string> patterns;
    fs::path expected;
    bool asks;
  } cases[] = {
      {"new", {"dxf"}, dir / "new.dxf", false},
      {"new.DXF", {"dxf"}, dir / "new.DXF", false},
      {"new.txt", {"dxf"}, dir / "new.txt.dxf", false},
      {"new", {"*"}, dir / "new", false},
      {"  \"" + (dir / "a b").string() + "\"  ", {"dxf"}, dir / "a b.dxf", false},
      {"plan", {"dxf"}, dir / "plan.dxf", true},
  };
  for (const Case& c : cases) {
    FileBrowser b;
    b.open_for(request(true, {{"F", c.patterns}}, c.typed), dir.path());
    b.accept();
    if (c.asks) {
      EXPECT_FALSE(b.result.has_value()) << c.typed;
      ASSERT_EQ(b.pending_overwrite, c.expected) << c.typed;
      b.answer_overwrite(false);  // No: back in the browser, name kept
      EXPECT_TRUE(b.open);
      EXPECT_EQ(b.file_name, c.typed);
      b.accept();
      b.answer_overwrite(true);
    }
    EXPECT_FALSE(b.open) << c.typed;
    EXPECT_EQ(b.result, c.expected) << c.typed;
  }
}

TEST(FileBrowser, AcceptErrorsAndFolderNames) {
  TempDir dir;
  fs::create_directories(dir / "sub");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.accept();
  EXPECT_EQ(b.status, std::optional<std::string>("Enter a file name."));
  b.file_name = "missing.dxf";
  b.accept();
  EXPECT_EQ(b.status, "File not found: " + (dir / "missing.dxf").string());
  EXPECT_TRUE(b.open);
  b.file_name = "sub";
  b.accept();  // a folder's name enters it
  EXPECT_EQ(b.current_dir, dir / "sub");
  EXPECT_TRUE(b.file_name.empty());
  EXPECT_FALSE(b.result.has_value());
  b.go_up();
  EXPECT_EQ(b.current_dir, dir.path());
  b.cancel();
  EXPECT_FALSE(b.open);
  EXPECT_FALSE(b.result.has_value());
}

TEST(FileBrowser, KeysMoveTheSelectionAndTypingJumps) {
  TempDir dir;
  fs::create_directories(dir / "docs");
  for (const char* f : {"alpha.dxf", "beta.dxf", "dome.dxf", "Door.dxf"}) write_file(dir / f, "x");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.refresh_if_needed();
  ASSERT_EQ(names(b), (std::vector<std::string>{"docs/", "alpha.dxf", "beta.dxf", "dome.dxf", "Door.dxf"}));
  b.move_selection(ListKey::End);  // without a selection End goes to the last entry
  EXPECT_EQ(b.selected, 4u);
  EXPECT_EQ(b.file_name, "Door.dxf");
  b.move_selection(ListKey::PageDown);
  EXPECT_EQ(b.selected, 4u);
  b.move_selection(ListKey::PageUp);
  EXPECT_EQ(b.selected, 0u);
  EXPECT_EQ(b.file_name, "Door.dxf");  // a folder leaves the name alone
  b.move_selection(ListKey::Up);
  EXPECT_EQ(b.selected, 0u);
  b.move_selection(ListKey::Down);
  EXPECT_EQ(b.file_name, "alpha.dxf");
  b.type_ahead_text("d", 10.0);
  EXPECT_EQ(b.selected, 0u);  // "docs" comes first
  b.type_ahead_text("oo", 10.5);
  EXPECT_EQ(b.selected, 4u);  // "doo" within 0.8 s, ignoring case
  b.type_ahead_text("b", 12.0);  // after a pause: "b" alone
  EXPECT_EQ(b.selected, 2u);
  b.activate(0);
  EXPECT_EQ(b.current_dir, dir / "docs");
  b.refresh_if_needed();
  b.move_selection(ListKey::Down);  // an empty folder: nothing to select
  EXPECT_FALSE(b.selected.has_value());
}

TEST(FileBrowser, NewFolder) {
  TempDir dir;
  FileBrowser b;
  b.open_for(request(true, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.refresh_if_needed();
  b.create_folder("   ");  // blank: nothing, no message
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_FALSE(b.status.has_value());
  b.create_folder("  drawings ");
  EXPECT_TRUE(fs::is_directory(dir / "drawings"));
  b.refresh_if_needed();
  EXPECT_EQ(names(b), std::vector<std::string>{"drawings/"});
  b.create_folder("drawings");
  ASSERT_TRUE(b.status.has_value());
  EXPECT_EQ(b.status->rfind("Cannot create folder: ", 0), 0u) << *b.status;
}

}  // namespace
}  // namespace orvo::ui::app
