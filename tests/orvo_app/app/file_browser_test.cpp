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

std::size_t index_of(const FileBrowser& b, std::string_view name) {
  for (std::size_t i = 0; i < b.entries.size(); ++i) {
    if (b.entries[i].name == name) return i;
  }
  ADD_FAILURE() << "no entry " << name;
  return 0;
}

TEST(FileBrowserOperations, CopyPastesUnderFreeNamesAndCutMoves) {
  TempDir dir;
  write_file(dir / "report.dwg", "drawing");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.copy_entry(dir / "report.dwg", false);
  b.paste();
  b.paste();
  EXPECT_TRUE(fs::exists(dir / "report (2).dwg"));
  EXPECT_TRUE(fs::exists(dir / "report (3).dwg"));
  EXPECT_TRUE(fs::exists(dir / "report.dwg"));
  EXPECT_TRUE(b.clipboard.has_value());  // a copy can be pasted again

  b.copy_entry(dir / "report.dwg", true);
  b.paste();
  EXPECT_FALSE(fs::exists(dir / "report.dwg"));
  EXPECT_TRUE(fs::exists(dir / "report (4).dwg"));
  EXPECT_FALSE(b.clipboard.has_value());

  // A source deleted since: said, and the clipboard emptied.
  b.copy_entry(dir / "report (2).dwg", false);
  fs::remove(dir / "report (2).dwg");
  b.paste();
  EXPECT_EQ(b.status, "Paste source no longer exists.");
  EXPECT_FALSE(b.clipboard.has_value());
}

TEST(FileBrowserOperations, AFolderIsNeverPastedIntoItself) {
  TempDir dir;
  fs::create_directories(dir / "Drawings" / "sub");
  write_file(dir / "Drawings" / "a.dxf", "x");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir / "Drawings" / "sub");
  b.copy_entry(dir / "Drawings", false);
  b.paste();
  EXPECT_EQ(b.status, "Cannot paste a folder into itself.");
  EXPECT_FALSE(fs::exists(dir / "Drawings" / "sub" / "Drawings"));
  // Into its parent: a whole copy under the next free name.
  b.navigate(dir.path());
  b.paste();
  EXPECT_TRUE(fs::exists(dir / "Drawings (2)" / "a.dxf"));
  EXPECT_TRUE(fs::is_directory(dir / "Drawings (2)" / "sub"));
}

TEST(FileBrowserOperations, DuplicateNames) {
  EXPECT_EQ(duplicate_name("plan.dwg"), "plan - Copy.dwg");
  EXPECT_EQ(duplicate_name("README"), "README - Copy");
  EXPECT_EQ(duplicate_name(".gitignore"), ".gitignore - Copy");
  TempDir dir;
  write_file(dir / "plan.dwg", "x");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.duplicate(dir / "plan.dwg");
  b.duplicate(dir / "plan.dwg");
  EXPECT_TRUE(fs::exists(dir / "plan - Copy.dwg"));
  EXPECT_TRUE(fs::exists(dir / "plan - Copy (2).dwg"));
}

TEST(FileBrowserOperations, RenameTrimsAndRefusesSeparatorsAndTakenNames) {
  TempDir dir;
  write_file(dir / "a.dwg", "a");
  write_file(dir / "c.dwg", "c");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.refresh_if_needed();
  struct Case {
    const char* text;
    std::optional<std::string> status;
  } cases[] = {{"a.dwg", std::nullopt},
               {"   ", std::nullopt},
               {"x/y.dwg", "Name cannot contain a path separator."},
               {"c.dwg", "'c.dwg' already exists."}};
  for (const Case& c : cases) {
    b.status.reset();
    b.start_rename(index_of(b, "a.dwg"));
    b.commit_rename(index_of(b, "a.dwg"), c.text);
    EXPECT_FALSE(b.renaming.has_value());
    EXPECT_EQ(b.status, c.status) << c.text;
    EXPECT_TRUE(fs::exists(dir / "a.dwg")) << c.text;
  }
  b.commit_rename(index_of(b, "a.dwg"), "  b.dwg  ");
  EXPECT_TRUE(fs::exists(dir / "b.dwg"));
  EXPECT_FALSE(fs::exists(dir / "a.dwg"));
  EXPECT_EQ(fs::file_size(dir / "c.dwg"), 1u);  // untouched
}

TEST(FileBrowserOperations, DeleteRemovesAFolderTreeOrAFile) {
  TempDir dir;
  fs::create_directories(dir / "old" / "deep");
  write_file(dir / "old" / "deep" / "x.dxf", "x");
  write_file(dir / "gone.dxf", "x");
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.selected = 0;
  b.pending_delete = dir / "old";
  b.delete_pending();
  EXPECT_FALSE(fs::exists(dir / "old"));
  EXPECT_FALSE(b.selected.has_value());
  EXPECT_FALSE(b.pending_delete.has_value());
  b.pending_delete = dir / "gone.dxf";
  b.delete_pending();
  EXPECT_FALSE(fs::exists(dir / "gone.dxf"));
}

TEST(FileBrowserOperations, WhenEveryNumberedNameIsTakenNothingIsOverwritten) {
  TempDir dir;
  write_file(dir / "n", "original");
  for (int i = 2; i <= 9999; ++i) write_file(dir / ("n (" + std::to_string(i) + ")"), "x");
  EXPECT_FALSE(unique_destination(dir.path(), "n").has_value());
  FileBrowser b;
  b.open_for(request(false, {{"All Files (*.*)", {"*"}}}), dir.path());
  b.copy_entry(dir / "n", true);
  b.paste();
  ASSERT_TRUE(b.status.has_value());
  EXPECT_EQ(b.status->rfind("Paste failed: ", 0), 0u);
  EXPECT_TRUE(fs::exists(dir / "n"));
}

}  // namespace
}  // namespace orvo::ui::app
