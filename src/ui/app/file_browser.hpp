#pragma once
// The built-in file browser: one folder listed at a time, a typed name, a file-type choice, and
// Open or Save with the overwrite question. This is the state and what its controls do; the
// window that draws it lives with the other windows. The owner opens it with a request, lets
// the window run each frame and takes `result` out once it is set.

#include <orvo/ui/app/handlers/file_dialog.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::ui::app {

struct FileEntry {
  std::string name;
  std::filesystem::path path;
  std::uint64_t size = 0;
  std::optional<std::filesystem::file_time_type> modified;
  bool is_dir = false;
};

enum class SortColumn : std::uint8_t { Name = 0, Size = 1, DateModified = 2 };

// The keys that move the list's selection.
enum class ListKey : std::uint8_t { Down, Up, PageDown, PageUp, Home, End };

// A name matches when the filter holds "*", or when its extension (after the last dot, a
// leading dot not counting) equals one of the patterns ignoring ASCII case.
bool matches_filter(const handlers::FileFilter& filter, std::string_view name);

// The sidebar's places: label and folder ("Desktop", "Documents", "Home", and "Recent" while the
// last accepted folder still exists).
std::vector<std::pair<std::string, std::filesystem::path>> browser_places(const std::optional<std::filesystem::path>& last_dir);
// "/" and the mounted file systems that hold files (pseudo file systems left out), sorted.
std::vector<std::filesystem::path> browser_drives(std::string_view mounts_text);
std::vector<std::filesystem::path> browser_drives();

// Folders before files in both directions; then by the column, reversed when descending.
bool entry_before(const FileEntry& a, const FileEntry& b, SortColumn column, bool ascending);

// A path in `folder` for `name` that does not exist yet: the name itself, else "stem (n).ext"
// (or "name (n)" without an extension) for n = 2 … 9999; none when every one of them exists.
std::optional<std::filesystem::path> unique_destination(const std::filesystem::path& folder, std::string_view name);
// Copies a folder tree: folders (not links to folders) recursively, everything else as files,
// hidden items included. Stops at the first error, leaving what was copied.
[[nodiscard]] std::error_code copy_dir_recursive(const std::filesystem::path& source, const std::filesystem::path& target);
// "plan - Copy.dwg" for "plan.dwg", "README - Copy", ".gitignore - Copy".
std::string duplicate_name(std::string_view name);

struct FileBrowser {
  bool open = false;
  bool save_mode = false;
  std::string title = "Open";
  std::filesystem::path current_dir;
  std::string path_text;
  std::string file_name;
  std::vector<handlers::FileFilter> filters;
  std::size_t filter_index = 0;
  std::vector<FileEntry> entries;
  bool needs_refresh = true;
  SortColumn sort_column = SortColumn::Name;
  bool sort_ascending = true;
  std::optional<std::size_t> selected;
  std::vector<std::filesystem::path> recent_files;
  std::vector<std::filesystem::path> drives;  // filled at opening
  std::optional<std::string> new_folder_name;  // present while the "New folder:" row shows
  std::optional<std::filesystem::path> pending_overwrite;
  std::optional<std::string> status;  // one message, shown in red under the list
  std::optional<std::filesystem::path> result;
  std::size_t result_filter = 0;
  std::optional<std::filesystem::path> last_dir;
  std::optional<std::filesystem::path> clipboard;  // the browser's own: one entry cut or copied
  bool clipboard_cut = false;
  std::optional<std::filesystem::path> pending_delete;  // waiting for "Confirm Delete"
  std::optional<std::size_t> renaming;                 // the entry whose name is being edited
  std::string rename_text;
  std::string type_ahead;        // letters typed over the list, to jump to an entry
  double type_ahead_time = 0.0;  // input time of the last one, seconds

  // Resets the browser for `request`, starting in `start_dir` when it is a folder, else in the
  // last accepted folder, else in the Documents folder.
  void open_for(const handlers::FileDialogRequest& request, std::optional<std::filesystem::path> start_dir = {});
  // Re-reads `current_dir` with the current filter; a folder that cannot be read leaves the
  // list empty and says why in `status`.
  void list_folder();
  void refresh_if_needed();
  // `file_name` trimmed (and unquoted) as a path, joined to `current_dir` unless absolute.
  std::optional<std::filesystem::path> typed_path() const;
  // Makes `dir` current when it is a folder ("Not a folder: ..." otherwise, nothing else changes).
  void navigate(const std::filesystem::path& dir);
  void go_up();
  void set_filter(std::size_t index);
  void sort_by(SortColumn column, bool ascending);
  // A click on a row: a file's name goes into the name box.
  void select(std::size_t index);
  // A double click (or Enter on the selection): a folder is entered, a file accepted.
  void activate(std::size_t index);
  // Arrow, page, Home and End keys over the list; nothing in an empty folder.
  void move_selection(ListKey key);
  // Letters typed over the list: within 0.8 s of the last they extend the search, else start
  // anew; the first entry whose name starts with them (ignoring case) is selected.
  void type_ahead_text(std::string_view text, double now);
  // Creates one folder named `name` (trimmed) in the current folder; a blank name makes none.
  void create_folder(std::string_view name);
  // Cut or Copy: the entry's path goes to the browser's clipboard.
  void copy_entry(const std::filesystem::path& path, bool cut);
  // Pastes the clipboard entry into the current folder under a free name; a cut moves it (and
  // empties the clipboard), a copy can be pasted again.
  void paste();
  // A copy of the entry beside it, named "… - Copy" (numbered when taken).
  void duplicate(const std::filesystem::path& path);
  // Starts editing the name of entry `index` in place.
  void start_rename(std::size_t index);
  // Renames entry `index` to the trimmed text: blank or unchanged ends quietly; a path separator
  // or a name already taken is refused with a message. The edit ends either way.
  void commit_rename(std::size_t index, std::string_view text);
  // "Delete" in "Confirm Delete": the pending file, or folder with everything in it, goes.
  void delete_pending();
  // The Open or Save button, Enter in the name box.
  void accept();
  void cancel();
  // The "Confirm Save As" answer.
  void answer_overwrite(bool replace);
  void finish(const std::filesystem::path& path);
};

}  // namespace orvo::ui::app
