#pragma once
// The hand-off from a file command to the file browser: what to ask for and what to run with the
// path the user confirms. The browser draws the request while one is held and, on confirmation,
// runs the action with the path and the index of the filter selected then; a cancel drops both.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

struct FileFilter {
  std::string label;
  std::vector<std::string> extensions;  // without the dot; "*" for every file
};

struct FileDialogRequest {
  std::string title;
  std::string default_name;  // empty for open dialogs
  std::vector<FileFilter> filters;
  std::size_t selected_filter = 0;
  bool save_mode = false;
  std::vector<std::filesystem::path> recent;  // offered beside the folder view
};

using FileDialogAction =
    std::function<void(App& app, const std::filesystem::path& chosen, std::optional<std::size_t> filter)>;

struct FileDialogHandOff {
  std::optional<FileDialogRequest> request;  // present while the browser is open
  FileDialogAction action;

  bool open() const { return request.has_value(); }
  void close() {
    request.reset();
    action = nullptr;
  }
};

// Opens the browser with `request`; a browser already open keeps its own request and this one is
// dropped.
void hand_off_file_dialog(App& app, FileDialogRequest request, FileDialogAction action);

// The user confirmed `chosen` in the browser: the held action runs once and the browser closes.
// False when no browser was open.
bool confirm_file_dialog(App& app, const std::filesystem::path& chosen, std::optional<std::size_t> filter);

}  // namespace orvo::ui::app::handlers
