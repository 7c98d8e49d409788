#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/handlers/command.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <chrono>
#include <ctime>

namespace orvo::ui::app {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogTarget = "orvo::ui::app";
constexpr const char* kBrowserId = "###orvo_file_dialog";
constexpr const char* kOverwriteId = "Confirm Save As###orvo_file_dialog_overwrite";
constexpr const char* kUnsavedId = "Unsaved Changes###orvo_unsaved_changes";

void centre_next_window(ImVec2 size) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(size, ImGuiCond_Appearing);
}

// Buttons laid right to left from the window's right edge; the index of the one clicked.
std::optional<std::size_t> right_aligned_buttons(std::initializer_list<const char*> labels_right_to_left) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float right = ImGui::GetWindowContentRegionMax().x;
  float x = right;
  std::optional<std::size_t> clicked;
  std::size_t i = 0;
  const float y = ImGui::GetCursorPosY();
  for (const char* label : labels_right_to_left) {
    const float w = std::max(74.0f, ImGui::CalcTextSize(label).x + style.FramePadding.x * 2);
    x -= w;
    ImGui::SetCursorPos(ImVec2(x, y));
    if (ImGui::Button(label, ImVec2(w, 22))) clicked = i;
    x -= style.ItemSpacing.x;
    ++i;
  }
  return clicked;
}

std::string size_text(std::uint64_t bytes) {
  if (bytes < 1024) return fmt::format("{} B", bytes);
  if (bytes < 1024 * 1024) return fmt::format("{} KB", (bytes + 1023) / 1024);
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string time_text(const std::optional<fs::file_time_type>& t) {
  if (!t) return {};
  const auto sys = std::chrono::file_clock::to_sys(*t);
  const std::time_t tt = std::chrono::system_clock::to_time_t(sys);
  std::tm local{};
  localtime_r(&tt, &local);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min);
}

void overwrite_confirmation(FileBrowser& b) {
  if (!b.pending_overwrite) return;
  if (!ImGui::IsPopupOpen(kOverwriteId)) ImGui::OpenPopup(kOverwriteId);
  centre_next_window(ImVec2(360, 150));
  if (ImGui::BeginPopupModal(kOverwriteId, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) {
    std::string name = b.pending_overwrite->filename().string();
    if (name.empty()) name = "file";
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted(fmt::format("{} already exists.", name).c_str());
    ImGui::TextUnformatted("Do you want to replace it?");
    ImGui::Dummy(ImVec2(0, 10));
    const auto clicked = right_aligned_buttons({"No", "Yes"});
    if (clicked == std::optional<std::size_t>(1)) {
      b.answer_overwrite(true);
    } else if (clicked == std::optional<std::size_t>(0) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) {
      b.answer_overwrite(false);
    }
    if (!b.pending_overwrite) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

constexpr const char* kDeleteId = "Confirm Delete###fd_delete_confirm";

void delete_confirmation(FileBrowser& b) {
  if (!b.pending_delete) return;
  if (!ImGui::IsPopupOpen(kDeleteId)) ImGui::OpenPopup(kDeleteId);
  centre_next_window(ImVec2(340, 130));
  if (ImGui::BeginPopupModal(kDeleteId, nullptr, ImGuiWindowFlags_NoSavedSettings)) {
    std::error_code ec;
    const bool dir = fs::is_directory(*b.pending_delete, ec);
    std::string name = b.pending_delete->filename().string();
    if (name.empty() || !kit::utf8::is_valid(name)) name = "item";
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted(fmt::format("Delete {} '{}'?", dir ? "folder" : "file", name).c_str());
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::TextColored(ImVec4(200 / 255.0f, 120 / 255.0f, 60 / 255.0f, 1.0f), "This cannot be undone.");
    ImGui::Dummy(ImVec2(0, 10));
    const auto clicked = right_aligned_buttons({"Cancel", "Delete"});
    if (clicked == std::optional<std::size_t>(1)) {
      b.delete_pending();
    } else if (clicked == std::optional<std::size_t>(0)) {
      b.pending_delete.reset();
    }
    if (!b.pending_delete) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

// Keys over the list while no text box has the keyboard: selection, type-ahead, Enter opens,
// Backspace goes up, F5 reads the folder again.
void list_keys(FileBrowser& b, gui::Context& ctx) {
  if (ImGui::GetIO().WantTextInput) return;
  gui::Input& in = ctx.input;
  if (in.consume_key(gui::Key::F5, gui::Mods::None)) b.needs_refresh = true;
  if (in.consume_key(gui::Key::N, gui::Mods::Ctrl | gui::Mods::Shift)) b.new_folder_name = std::string();
  if (b.entries.empty()) return;
  if (in.consume_key(gui::Key::V, gui::Mods::Ctrl)) b.paste();
  if (b.selected && *b.selected < b.entries.size()) {
    const FileEntry& e = b.entries[*b.selected];
    if (in.consume_key(gui::Key::Delete, gui::Mods::None)) b.pending_delete = e.path;
    const bool cut = in.consume_key(gui::Key::X, gui::Mods::Ctrl);
    if (cut || in.consume_key(gui::Key::C, gui::Mods::Ctrl)) b.copy_entry(e.path, cut);
    if (in.consume_key(gui::Key::F2, gui::Mods::None)) b.start_rename(*b.selected);
  }
  static constexpr std::pair<gui::Key, ListKey> kMoves[] = {
      {gui::Key::Down, ListKey::Down},         {gui::Key::Up, ListKey::Up},     {gui::Key::PageDown, ListKey::PageDown},
      {gui::Key::PageUp, ListKey::PageUp},     {gui::Key::Home, ListKey::Home}, {gui::Key::End, ListKey::End}};
  for (const auto& [key, move] : kMoves) {
    if (in.consume_key(key, gui::Mods::None)) {
      b.move_selection(move);
      break;
    }
  }
  std::string typed;
  for (const char32_t c : in.consume_text()) {
    if (c >= 0x20 && c != 0x7f) kit::utf8::append(typed, c);
  }
  if (!typed.empty()) b.type_ahead_text(typed, ImGui::GetTime());
  if (in.consume_key(gui::Key::Backspace, gui::Mods::None)) b.go_up();
  if (in.consume_key(gui::Key::Enter, gui::Mods::None) && b.selected && *b.selected < b.entries.size()) {
    b.activate(*b.selected);
  }
}

// What the entry menus asked for in this frame, carried out after the list.
struct EntryRequests {
  std::optional<std::size_t> open, rename;
  std::optional<fs::path> delete_path, duplicate, copy_path;
  bool paste = false;
};

// The secondary-click menu of one entry: open or select, copy its path, cut, copy, paste,
// duplicate, rename, delete.
void entry_context_menu(FileBrowser& b, std::size_t i, EntryRequests& r) {
  if (!ImGui::BeginPopupContextItem("##entry_menu")) return;
  b.selected = i;
  const FileEntry& e = b.entries[i];
  if (ImGui::MenuItem(e.is_dir ? "Open" : "Select")) r.open = i;
  if (ImGui::MenuItem("Copy full path")) r.copy_path = e.path;
  ImGui::Separator();
  if (ImGui::MenuItem("Cut")) b.copy_entry(e.path, true);
  if (ImGui::MenuItem("Copy")) b.copy_entry(e.path, false);
  if (ImGui::MenuItem("Paste", nullptr, false, b.clipboard.has_value())) r.paste = true;
  if (ImGui::MenuItem("Duplicate")) r.duplicate = e.path;
  ImGui::Separator();
  if (ImGui::MenuItem("Rename")) r.rename = i;
  if (ImGui::MenuItem("Delete")) r.delete_path = e.path;
  ImGui::EndPopup();
}

void apply_entry_requests(FileBrowser& b, EntryRequests& r, std::optional<std::size_t>& activated) {
  if (r.rename) b.start_rename(*r.rename);
  if (r.delete_path) b.pending_delete = *r.delete_path;
  if (r.open) activated = r.open;
  if (r.copy_path) ImGui::SetClipboardText(r.copy_path->string().c_str());
  if (r.paste) b.paste();
  if (r.duplicate) b.duplicate(*r.duplicate);
}

// The browser body for one frame; the state changes through the browser's own operations.
void browser_body(FileBrowser& b, bool just_opened) {
  const bool confirming = b.pending_overwrite.has_value() || b.pending_delete.has_value();
  ImGui::BeginDisabled(confirming);
  // Path bar: the typed folder is taken as typed, trimmed.
  std::optional<fs::path> go_to;
  bool go_up = false;
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Look in:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(std::max(ImGui::GetContentRegionAvail().x - 80.0f, 120.0f));
  const bool typed_path = ImGui::InputText("##path", &b.path_text, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::SameLine();
  const bool go = ImGui::Button("Go");
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Go to the typed path");
  if (typed_path || go) go_to = fs::path(std::string(kit::utf8::trim(b.path_text)));
  ImGui::SameLine();
  if (ImGui::Button("\u2191")) go_up = true;
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Up one level");
  ImGui::Dummy(ImVec2(0, 2));
  // "New folder:" row.
  if (b.new_folder_name) {
    std::string name = *std::exchange(b.new_folder_name, std::nullopt);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted("New folder:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(200.0f);
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    const bool entered = ImGui::InputText("##new_folder", &name, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    const bool create = ImGui::Button("Create") || entered;
    ImGui::SameLine();
    const bool cancel_row = ImGui::Button("Cancel##new_folder");
    if (create) {
      b.create_folder(name);
    } else if (!cancel_row) {
      b.new_folder_name = std::move(name);
    }
    ImGui::Dummy(ImVec2(0, 2));
  }
  b.refresh_if_needed();

  // The listing.
  const float list_h = std::max(ImGui::GetContentRegionAvail().y - 100.0f, 140.0f);
  constexpr ImGuiTableFlags kTable = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuter |
                                     ImGuiTableFlags_Resizable | ImGuiTableFlags_Sortable;
  std::optional<std::size_t> activated;
  std::optional<std::size_t> rename_commit;
  EntryRequests requests;
  // Places sidebar.
  if (ImGui::BeginChild("##places", ImVec2(150, list_h), true)) {
    auto heading = [](const char* text) { ImGui::TextDisabled("%s", text); };
    heading("Quick access");
    for (const auto& [label, path] : browser_places(b.last_dir)) {
      if (ImGui::Selectable(label.c_str(), false)) go_to = path;
    }
    ImGui::Dummy(ImVec2(0, 6));
    heading("Drives");
    for (const fs::path& d : b.drives) {
      if (ImGui::Selectable(d.string().c_str(), false)) go_to = d;
    }
  }
  ImGui::EndChild();
  ImGui::SameLine();
  if (ImGui::BeginTable("##files", 3, kTable, ImVec2(0, list_h))) {
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Name", ImGuiTableColumnFlags_WidthStretch | ImGuiTableColumnFlags_DefaultSort, 0.0f, 0);
    ImGui::TableSetupColumn("Size", ImGuiTableColumnFlags_WidthFixed, 90.0f, 1);
    ImGui::TableSetupColumn("Date modified", ImGuiTableColumnFlags_WidthFixed, 140.0f, 2);
    ImGui::TableHeadersRow();
    if (ImGuiTableSortSpecs* specs = ImGui::TableGetSortSpecs(); specs && specs->SpecsDirty) {
      if (specs->SpecsCount > 0) {
        const auto column = static_cast<SortColumn>(specs->Specs[0].ColumnUserID);
        const bool ascending = specs->Specs[0].SortDirection != ImGuiSortDirection_Descending;
        if (column != b.sort_column || ascending != b.sort_ascending) b.sort_by(column, ascending);
      }
      specs->SpecsDirty = false;
    }
    for (std::size_t i = 0; i < b.entries.size(); ++i) {
      const FileEntry& e = b.entries[i];
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::PushID(static_cast<int>(i));
      const std::string label = e.is_dir ? "[" + e.name + "]" : e.name;
      if (b.renaming == i) {
        ImGui::SetNextItemWidth(-1);
        ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText("##rename", &b.rename_text, ImGuiInputTextFlags_EnterReturnsTrue)) rename_commit = i;
      } else if (ImGui::Selectable(label.c_str(), b.selected == i,
                                   ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
        b.select(i);
        if (ImGui::IsMouseDoubleClicked(0)) activated = i;
      }
      entry_context_menu(b, i, requests);
      ImGui::PopID();
      ImGui::TableNextColumn();
      if (!e.is_dir) ImGui::TextUnformatted(size_text(e.size).c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(time_text(e.modified).c_str());
    }
    ImGui::EndTable();
  }
  if (rename_commit) b.commit_rename(*rename_commit, b.rename_text);
  apply_entry_requests(b, requests, activated);
  if (b.status) ImGui::TextColored(ImVec4(210 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f), "%s", b.status->c_str());

  // "File name:" row; the box has the keyboard when the browser opens.
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("File name:");
  ImGui::SameLine(86.0f);
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 31.0f);
  if (just_opened || ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  bool accept = ImGui::InputText("##file_name", &b.file_name, ImGuiInputTextFlags_EnterReturnsTrue);
  ImGui::SameLine();
  std::vector<const fs::path*> recent;
  for (const fs::path& p : b.recent_files) {
    if (matches_filter(b.filters[b.filter_index], p.filename().string())) recent.push_back(&p);
  }
  ImGui::BeginDisabled(recent.empty());
  if (ImGui::Button("v##recent", ImVec2(19, 0))) ImGui::OpenPopup("##recent_popup");
  ImGui::EndDisabled();
  if (ImGui::BeginPopup("##recent_popup")) {
    for (const fs::path* p : recent) {
      if (ImGui::Selectable(p->string().c_str())) b.file_name = p->string();
    }
    ImGui::EndPopup();
  }

  // "Files of type:" row.
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted("Files of type:");
  ImGui::SameLine(86.0f);
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 8.0f);
  if (ImGui::BeginCombo("##file_type", b.filters[b.filter_index].label.c_str())) {
    for (std::size_t i = 0; i < b.filters.size(); ++i) {
      const bool current = i == b.filter_index;
      if (ImGui::Selectable(b.filters[i].label.c_str(), current)) b.set_filter(i);
      if (current && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
    }
    ImGui::EndCombo();
  }
  ImGui::Separator();
  const float row_y = ImGui::GetCursorPosY();
  if (ImGui::Button("New Folder", ImVec2(std::max(74.0f, ImGui::CalcTextSize("New Folder").x + 16.0f), 22))) {
    b.new_folder_name = std::string();
  }
  ImGui::SetCursorPosY(row_y);
  const auto clicked = right_aligned_buttons({"Cancel", b.save_mode ? "Save" : "Open"});
  bool escape = !confirming && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  if (escape && b.renaming) {
    b.renaming.reset();  // Escape abandons the rename, not the browser
    escape = false;
  }
  ImGui::EndDisabled();
  if (confirming) return;
  if (go_up) b.go_up();
  if (go_to) b.navigate(*go_to);
  if (clicked == std::optional<std::size_t>(0) || escape) {
    b.cancel();
    return;
  }
  if (clicked == std::optional<std::size_t>(1)) accept = true;
  if (activated) {
    b.activate(*activated);
  } else if (accept) {
    b.accept();
  }
}

}  // namespace

void file_browser_step(App& app, gui::Context& ctx) {
  FileBrowser& b = app.file_browser;
  // The request was withdrawn (a cancel from the command line): the browser goes with it.
  if (b.open && !app.file_dialog.open()) b.cancel();
  bool just_opened = false;
  if (app.file_dialog.open() && !b.open) {
    b.open_for(*app.file_dialog.request);
    just_opened = true;
  }
  if (b.open) {
    if (!ImGui::IsPopupOpen(kBrowserId)) ImGui::OpenPopup(kBrowserId);
    centre_next_window(ImVec2(760, 540));
    ImGui::SetNextWindowSizeConstraints(ImVec2(560, 380), ImVec2(FLT_MAX, FLT_MAX));
    const std::string name = b.title + kBrowserId;
    if (ImGui::BeginPopupModal(name.c_str(), nullptr, ImGuiWindowFlags_NoSavedSettings)) {
      if (!b.pending_overwrite && !b.pending_delete && !b.renaming && !just_opened) list_keys(b, ctx);
      browser_body(b, just_opened);
      overwrite_confirmation(b);
      delete_confirmation(b);
      if (!b.open) ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
  }
  if (auto chosen = std::exchange(b.result, std::nullopt)) {
    KIT_LOG_INFO(kLogTarget, "file browser: '{}' chosen", chosen->string());
    handlers::confirm_file_dialog(app, *chosen, b.result_filter);
    return;
  }
  if (!b.open) {
    // Cancelled (or never opened): what asked for the file is dropped, and a close that waited
    // for this save is abandoned, so the drawing stays open with its changes.
    if (app.file_dialog.open()) app.file_dialog.close();
    app.close_after_save.reset();
  }
}

void unsaved_changes_prompt(App& app, gui::Context& ctx) {
  if (!app.pending_close) return;
  // Keys count from the frame after the prompt appears: the Enter that ran CLOSE is not an answer.
  const bool appearing = !ImGui::IsPopupOpen(kUnsavedId);
  if (appearing) ImGui::OpenPopup(kUnsavedId);
  centre_next_window(ImVec2(400, 140));
  if (!ImGui::BeginPopupModal(kUnsavedId, nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings)) return;
  std::string name = "the drawing";
  {
    const auto docs = app.documents->read();
    if (const auto* doc = docs->active_document()) name = "'" + doc->name + "'";
  }
  ImGui::Dummy(ImVec2(0, 4));
  ImGui::TextUnformatted(fmt::format("Save changes to {}?", name).c_str());
  ImGui::TextUnformatted("Your changes will be lost if you don't save them.");
  ImGui::Dummy(ImVec2(0, 10));
  const auto clicked = right_aligned_buttons({"Cancel", "No", "Yes"});
  // As in a desktop message box: Enter takes the default button (Yes), Y and N their buttons,
  // Escape cancels.
  gui::Input& in = ctx.input;
  auto key = [&](gui::Key k) { return !appearing && in.consume_key(k, gui::Mods::None); };
  const bool yes = clicked == std::optional<std::size_t>(2) || key(gui::Key::Enter) || key(gui::Key::Y);
  const bool no = !yes && (clicked == std::optional<std::size_t>(1) || key(gui::Key::N));
  const bool cancel = !yes && !no && (clicked == std::optional<std::size_t>(0) || key(gui::Key::Escape));
  if (yes) {
    handlers::answer_unsaved_changes(app, true);
  } else if (no) {
    handlers::answer_unsaved_changes(app, false);
  } else if (cancel) {
    app.pending_close.reset();  // nothing is closed; an exit stays unconfirmed
  }
  if (!app.pending_close) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

}  // namespace orvo::ui::app
