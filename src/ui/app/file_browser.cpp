#include <orvo/ui/app/file_browser.hpp>

#include <orvo/platform/folders.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace orvo::ui::app {
namespace {

namespace fs = std::filesystem;

// The text after the last dot; none for a name without one or with its only dot in front.
std::optional<std::string_view> extension_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool is_folder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

bool matches_filter(const handlers::FileFilter& filter, std::string_view name) {
  const auto ext = extension_of(name);
  for (const std::string& pattern : filter.extensions) {
    if (pattern == "*") return true;
    if (ext && kit::iequals_ascii(*ext, pattern)) return true;
  }
  return false;
}

std::vector<std::pair<std::string, fs::path>> browser_places(const std::optional<fs::path>& last_dir) {
  std::vector<std::pair<std::string, fs::path>> out;
  auto add = [&](const char* label, const fs::path& p) {
    if (!p.empty() && is_folder(p)) out.emplace_back(label, p);
  };
  add("Desktop", platform::desktop_folder());
  add("Documents", platform::documents_folder());
  add("Home", platform::home_folder());
  if (last_dir) add("Recent", *last_dir);
  return out;
}

std::vector<fs::path> browser_drives(std::string_view mounts_text) {
  // File systems that hold no user files.
  static constexpr std::string_view kPseudo[] = {
      "proc",     "sysfs",   "devtmpfs", "devpts",  "tmpfs",     "cgroup",     "cgroup2",  "overlay",   "securityfs",
      "pstore",   "bpf",     "debugfs",  "tracefs", "configfs",  "fusectl",    "mqueue",   "hugetlbfs", "autofs",
      "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "ramfs",  "squashfs",   "fuse.portal", "selinuxfs"};
  std::vector<fs::path> out{"/"};
  std::size_t at = 0;
  while (at < mounts_text.size()) {
    std::size_t end = mounts_text.find('\n', at);
    if (end == std::string_view::npos) end = mounts_text.size();
    const std::string_view line = mounts_text.substr(at, end - at);
    at = end + 1;
    // "<device> <mount point> <type> ..."; spaces in the mount point arrive as "\040".
    const std::size_t a = line.find(' ');
    const std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    const std::size_t c = b == std::string_view::npos ? b : line.find(' ', b + 1);
    if (c == std::string_view::npos) continue;
    const std::string_view type = line.substr(b + 1, c - b - 1);
    if (std::find(std::begin(kPseudo), std::end(kPseudo), type) != std::end(kPseudo)) continue;
    const std::string_view raw = line.substr(a + 1, b - a - 1);
    std::string point;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw.compare(i, 4, "\\040") == 0) {
        point += ' ';
        i += 3;
      } else {
        point += raw[i];
      }
    }
    if (point.empty() || point.front() != '/') continue;
    out.emplace_back(point);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::vector<fs::path> browser_drives() {
  std::ifstream in("/proc/self/mounts");
  std::ostringstream text;
  text << in.rdbuf();
  return browser_drives(text.str());
}

bool entry_before(const FileEntry& a, const FileEntry& b, SortColumn column, bool ascending) {
  if (a.is_dir != b.is_dir) return a.is_dir;
  auto less = [&](const FileEntry& x, const FileEntry& y) {
    switch (column) {
      case SortColumn::Name: return kit::utf8::to_lower(x.name) < kit::utf8::to_lower(y.name);
      case SortColumn::Size: return x.size < y.size;
      case SortColumn::DateModified: return x.modified < y.modified;
    }
    return false;
  };
  return ascending ? less(a, b) : less(b, a);
}

void FileBrowser::open_for(const handlers::FileDialogRequest& request, std::optional<fs::path> start_dir) {
  open = true;
  save_mode = request.save_mode;
  title = request.title;
  file_name = request.default_name;
  filters = request.filters;
  if (filters.empty()) filters.push_back({"All Files (*.*)", {"*"}});
  filter_index = std::min(request.selected_filter, filters.size() - 1);
  recent_files = request.recent;
  if (start_dir && is_folder(*start_dir)) {
    current_dir = *start_dir;
  } else if (last_dir && is_folder(*last_dir)) {
    current_dir = *last_dir;
  } else {
    current_dir = platform::documents_folder();
    if (!is_folder(current_dir)) current_dir = ".";
  }
  path_text = current_dir.string();
  drives = browser_drives();
  needs_refresh = true;
  selected.reset();
  pending_overwrite.reset();
  new_folder_name.reset();
  status.reset();
  result.reset();
}

void FileBrowser::list_folder() {
  entries.clear();
  std::error_code ec;
  fs::directory_iterator it(current_dir, ec);
  if (ec) {
    status = fmt::format("Cannot open {}: {}", current_dir.string(), ec.message());
    return;
  }
  const handlers::FileFilter& filter = filters.at(filter_index);
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& item = *it;
    std::error_code item_ec;
    // Links to folders count as files, as the listing reports them.
    const bool dir = !item.is_symlink(item_ec) && item.is_directory(item_ec);
    if (item_ec) continue;
    std::string name = item.path().filename().string();
    if (!kit::utf8::is_valid(name)) name = kit::utf8::decode_or_latin1(name);
    if (name.empty() || name.front() == '.') continue;
    if (!dir && !matches_filter(filter, name)) continue;
    FileEntry e;
    e.name = std::move(name);
    e.path = item.path();
    e.is_dir = dir;
    if (!dir) {
      const auto size = item.file_size(item_ec);
      e.size = item_ec ? 0 : size;
    }
    item_ec.clear();
    const auto time = item.last_write_time(item_ec);
    if (!item_ec) e.modified = time;
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), [this](const FileEntry& a, const FileEntry& b) {
    return entry_before(a, b, sort_column, sort_ascending);
  });
}

void FileBrowser::refresh_if_needed() {
  if (!needs_refresh) return;
  needs_refresh = false;
  list_folder();
}

std::optional<fs::path> FileBrowser::typed_path() const {
  std::string_view text = kit::utf8::trim(file_name);
  if (text.size() > 1 && text.front() == '"' && text.back() == '"') text = kit::utf8::trim(text.substr(1, text.size() - 2));
  if (text.empty()) return std::nullopt;
  const fs::path p{std::string(text)};
  if (p.is_absolute()) return p;
  return current_dir / p;
}

void FileBrowser::navigate(const fs::path& dir) {
  if (!is_folder(dir)) {
    // The browser stays where it was; the typed text stays for correcting.
    status = fmt::format("Not a folder: {}", dir.string());
    return;
  }
  renaming.reset();
  current_dir = dir.lexically_normal();
  if (current_dir.has_relative_path() && current_dir.filename().empty()) current_dir = current_dir.parent_path();
  path_text = current_dir.string();
  selected.reset();
  status.reset();
  needs_refresh = true;
}

void FileBrowser::go_up() {
  if (current_dir.has_parent_path() && current_dir.parent_path() != current_dir) navigate(current_dir.parent_path());
}

void FileBrowser::set_filter(std::size_t index) {
  if (index >= filters.size() || index == filter_index) return;
  filter_index = index;
  needs_refresh = true;
}

void FileBrowser::sort_by(SortColumn column, bool ascending) {
  sort_column = column;
  sort_ascending = ascending;
  std::stable_sort(entries.begin(), entries.end(), [this](const FileEntry& a, const FileEntry& b) {
    return entry_before(a, b, sort_column, sort_ascending);
  });
}

void FileBrowser::select(std::size_t index) {
  if (index >= entries.size()) return;
  selected = index;
  if (!entries[index].is_dir) file_name = entries[index].name;
}

void FileBrowser::activate(std::size_t index) {
  if (index >= entries.size()) return;
  if (entries[index].is_dir) {
    navigate(entries[index].path);
    return;
  }
  file_name = entries[index].name;
  accept();
}

void FileBrowser::move_selection(ListKey key) {
  const std::size_t n = entries.size();
  if (n == 0) return;
  std::size_t target = 0;
  if (selected && *selected < n) {
    const std::size_t at = *selected;
    switch (key) {
      case ListKey::Down: target = std::min(at + 1, n - 1); break;
      case ListKey::Up: target = at > 0 ? at - 1 : 0; break;
      case ListKey::PageDown: target = std::min(at + 10, n - 1); break;
      case ListKey::PageUp: target = at > 9 ? at - 10 : 0; break;
      case ListKey::Home: target = 0; break;
      case ListKey::End: target = n - 1; break;
    }
  } else if (key == ListKey::End) {
    target = n - 1;
  }
  if (selected != target) select(target);
}

void FileBrowser::type_ahead_text(std::string_view text, double now) {
  if (text.empty() || entries.empty()) return;
  if (now - type_ahead_time > 0.8) type_ahead.clear();
  type_ahead += text;
  type_ahead_time = now;
  const std::string wanted = kit::utf8::to_lower(type_ahead);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (kit::utf8::to_lower(entries[i].name).starts_with(wanted)) {
      if (selected != i) select(i);
      return;
    }
  }
}

std::optional<fs::path> unique_destination(const fs::path& folder, std::string_view name) {
  std::error_code ec;
  const fs::path plain = folder / fs::path(std::string(name));
  if (!fs::exists(fs::symlink_status(plain, ec))) return plain;
  const std::size_t dot = name.rfind('.');
  const bool has_ext = dot != std::string_view::npos && dot != 0;
  for (int n = 2; n <= 9999; ++n) {
    const std::string candidate = has_ext ? fmt::format("{} ({}).{}", name.substr(0, dot), n, name.substr(dot + 1))
                                          : fmt::format("{} ({})", name, n);
    const fs::path p = folder / fs::path(candidate);
    if (!fs::exists(fs::symlink_status(p, ec))) return p;
  }
  return std::nullopt;  // every name taken: nothing may be overwritten
}

std::error_code copy_dir_recursive(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) return ec;
  fs::directory_iterator it(source, ec);
  if (ec) return ec;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) return ec;
    const fs::directory_entry& item = *it;
    const fs::path to = target / item.path().filename();
    const bool dir = !item.is_symlink(ec) && item.is_directory(ec);
    if (ec) return ec;
    if (dir) {
      if (std::error_code sub = copy_dir_recursive(item.path(), to)) return sub;
    } else if (!fs::copy_file(item.path(), to, fs::copy_options::none, ec)) {
      return ec ? ec : std::make_error_code(std::errc::file_exists);
    }
  }
  return ec;
}

std::string duplicate_name(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (name == ".." || dot == std::string_view::npos || dot == 0) return fmt::format("{} - Copy", name);
  return fmt::format("{} - Copy.{}", name.substr(0, dot), name.substr(dot + 1));
}

namespace {

// Whether `inner` is `outer` or lies inside it, component by component.
bool is_within(const fs::path& inner, const fs::path& outer) {
  const fs::path a = inner.lexically_normal(), b = outer.lexically_normal();
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty() && std::next(bi) == b.end()) break;  // a trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

// A copy of `source` at `target`: a folder tree or one file; the error, if any.
std::error_code copy_item(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  const bool dir = !fs::is_symlink(fs::symlink_status(source, ec)) && fs::is_directory(source, ec);
  if (dir) return copy_dir_recursive(source, target);
  if (!fs::copy_file(source, target, fs::copy_options::none, ec) && !ec) ec = std::make_error_code(std::errc::file_exists);
  return ec;
}

std::optional<std::string> utf8_name(const fs::path& p) {
  std::string name = p.filename().string();
  if (name.empty() || !kit::utf8::is_valid(name)) return std::nullopt;
  return name;
}

}  // namespace

void FileBrowser::copy_entry(const fs::path& path, bool cut) {
  clipboard = path;
  clipboard_cut = cut;
}

void FileBrowser::paste() {
  if (!clipboard) return;
  std::error_code ec;
  const fs::path source = *clipboard;
  if (!fs::exists(source, ec)) {
    status = "Paste source no longer exists.";
    clipboard.reset();
    return;
  }
  const auto name = utf8_name(source);
  if (!name) {
    status = "Cannot paste: invalid source name.";
    return;
  }
  const auto target = unique_destination(current_dir, *name);
  if (!target) {
    status = fmt::format("Paste failed: {}", std::make_error_code(std::errc::file_exists).message());
    return;
  }
  const bool dir = !fs::is_symlink(fs::symlink_status(source, ec)) && fs::is_directory(source, ec);
  if (dir && is_within(*target, source)) {
    status = "Cannot paste a folder into itself.";
    return;
  }
  if (clipboard_cut) {
    fs::rename(source, *target, ec);
    if (!ec) clipboard.reset();
  } else {
    ec = copy_item(source, *target);
  }
  if (ec) {
    status = fmt::format("Paste failed: {}", ec.message());
    return;
  }
  needs_refresh = true;
}

void FileBrowser::duplicate(const fs::path& path) {
  const auto name = utf8_name(path);
  if (!name) return;
  const auto target = unique_destination(current_dir, duplicate_name(*name));
  std::error_code ec = target ? copy_item(path, *target) : std::make_error_code(std::errc::file_exists);
  if (ec) {
    status = fmt::format("Duplicate failed: {}", ec.message());
    return;
  }
  needs_refresh = true;
}

void FileBrowser::start_rename(std::size_t index) {
  if (index >= entries.size()) return;
  rename_text = entries[index].name;
  renaming = index;
}

void FileBrowser::commit_rename(std::size_t index, std::string_view text) {
  renaming.reset();
  if (index >= entries.size()) return;
  const std::string name(kit::utf8::trim(text));
  if (name.empty() || name == entries[index].name) return;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    status = "Name cannot contain a path separator.";
    return;
  }
  std::error_code ec;
  const fs::path target = current_dir / fs::path(name);
  if (fs::exists(fs::symlink_status(target, ec))) {
    status = fmt::format("'{}' already exists.", name);
    return;
  }
  fs::rename(entries[index].path, target, ec);
  if (ec) {
    status = fmt::format("Rename failed: {}", ec.message());
    return;
  }
  status.reset();
  needs_refresh = true;
}

void FileBrowser::delete_pending() {
  if (!pending_delete) return;
  const fs::path path = *std::exchange(pending_delete, std::nullopt);
  std::error_code ec;
  const bool dir = !fs::is_symlink(fs::symlink_status(path, ec)) && fs::is_directory(path, ec);
  if (dir) {
    fs::remove_all(path, ec);
  } else {
    fs::remove(path, ec);
  }
  if (ec) {
    status = fmt::format("Delete failed: {}", ec.message());
    return;
  }
  selected.reset();
  needs_refresh = true;
}

void FileBrowser::create_folder(std::string_view name) {
  const std::string_view trimmed = kit::utf8::trim(name);
  if (trimmed.empty()) return;
  std::error_code ec;
  if (!fs::create_directory(current_dir / fs::path(std::string(trimmed)), ec)) {
    // create_directory reports an existing item as "not created" without an error.
    if (!ec) ec = std::make_error_code(std::errc::file_exists);
    status = fmt::format("Cannot create folder: {}", ec.message());
    return;
  }
  status.reset();
  needs_refresh = true;
}

void FileBrowser::accept() {
  std::optional<fs::path> path = typed_path();
  if (path && is_folder(*path)) {
    navigate(*path);
    file_name.clear();
    return;
  }
  if (!path) {
    status = "Enter a file name.";
    return;
  }
  std::error_code ec;
  if (save_mode) {
    const auto& patterns = filters.at(filter_index).extensions;
    const auto first = std::find_if(patterns.begin(), patterns.end(), [](const std::string& p) { return p != "*"; });
    if (first != patterns.end()) {
      const auto ext = extension_of(path->filename().string());
      if (!ext || !kit::iequals_ascii(*ext, *first)) *path = fs::path(path->string() + "." + *first);
    }
    if (fs::exists(*path, ec)) {
      pending_overwrite = *path;
      return;
    }
    finish(*path);
    return;
  }
  if (!fs::exists(*path, ec)) {
    status = fmt::format("File not found: {}", path->string());
    return;
  }
  finish(*path);
}

void FileBrowser::cancel() {
  open = false;
  result.reset();
  pending_overwrite.reset();
}

void FileBrowser::answer_overwrite(bool replace) {
  if (!pending_overwrite) return;
  const fs::path path = *std::exchange(pending_overwrite, std::nullopt);
  if (replace) finish(path);
}

void FileBrowser::finish(const fs::path& path) {
  last_dir = current_dir;
  result = path;
  result_filter = filter_index;
  open = false;
}

}  // namespace orvo::ui::app
