#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/document_ops.hpp>
#include <orvo/ui/app/handlers/document_switch.hpp>
#include <orvo/ui/app/handlers/file_commands.hpp>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace orvo::ui::app {
namespace {

using gui::Key;
using gui::Mods;
using command_line::HistoryKind;

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void toggle(App& app, bool& mode, std::string_view label) {
  mode = !mode;
  app.command_line.push_history(fmt::format("<{} {}>", label, mode ? "on" : "off"), HistoryKind::Notice);
}

// A command name run exactly as if typed.
void run_command(App& app, std::string_view name) { app.command_line.process_command(name); }

struct Remembered {
  bool select_all = false, next_doc = false, prev_doc = false, cycle_fwd = false, cycle_back = false, repeat = false;
  bool open = false, save = false, save_as = false;
};

void switch_document(App& app, bool forward) {
  std::string notice;
  {
    auto docs = app.documents->write();
    const std::size_t n = docs->documents.size();
    if (n < 2) return;
    const std::size_t active = docs->active.value_or(0);
    const std::size_t next = forward ? (active + 1) % n : (active + n - 1) % n;
    docs->active = next;
    notice = fmt::format("<{} of {}: {}>", next + 1, n, docs->documents[next]->name);
  }
  handlers::sync_active_document_state(app);
  app.command_line.push_history(notice, HistoryKind::Notice);
}

void cycle_selection(App& app, bool forward) {
  std::string notice;
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    const double tol = 5.0 / std::max<double>(doc->view.zoom, 1e-9);
    const auto& p = app.viewport.cursor_world;
    std::vector<cad::entities::EntityId> hits = doc->pick_entities({p.x, p.y}, tol, false);
    if (hits.empty()) return;
    if (hits == app.cycle_candidates) {
      const std::size_t n = hits.size();
      app.cycle_index = forward ? (app.cycle_index + 1) % n : (app.cycle_index + n - 1) % n;
    } else {
      app.cycle_candidates = hits;
      app.cycle_index = 0;
    }
    doc->clear_selection();
    doc->selection.insert(hits[app.cycle_index]);
    ++doc->selection_generation;
    notice = fmt::format("Cycling: {}/{}", app.cycle_index + 1, hits.size());
  }
  app.command_line.push_history(notice, HistoryKind::Notice);
}

}  // namespace

void keyboard_shortcuts(App& app, gui::Context& ctx) {
  const ImGuiID active_id = ImGui::GetActiveID();
  const bool command_line_focused = active_id != 0 && active_id == app.panel.input_widget_id;
  const bool other_focus = active_id != 0 && !command_line_focused && ImGui::GetIO().WantTextInput;
  // A modal dialog takes the keyboard from everything under it.
  const bool blocked = other_focus || app.file_browser.open || app.pending_close.has_value();
  gui::Input& in = ctx.input;
  Remembered r;
  // An open grip menu takes the typed letters and Escape as its own keys.
  const bool grip_menu = app.viewport.grips.hover && app.viewport.grips.hover->popup_open;
  if (grip_menu) (void)in.consume_text();
  if (!blocked) {
    if (in.consume_key(Key::N, Mods::Ctrl)) {
      auto docs = app.documents->write();
      docs->new_drawing();
    }
    if (in.consume_key(Key::O, Mods::Ctrl)) r.open = true;
    if (in.consume_key(Key::S, Mods::Ctrl | Mods::Shift)) {
      r.save_as = true;
    } else if (in.consume_key(Key::S, Mods::Ctrl)) {
      r.save = true;
    }
    static constexpr std::pair<Key, std::string_view> kRunChords[] = {
        {Key::K, "HYPERLINK"}, {Key::Num0, "CLEANSCREENTOGGLE"}, {Key::Num1, "PROPERTIES"},
        {Key::Num3, "TOOLPALETTES"}, {Key::Num4, "SHEETSET"}, {Key::Num8, "QUICKCALC"}, {Key::Num9, "COMMANDLINE"}};
    for (const auto& [key, name] : kRunChords) {
      if (in.consume_key(key, Mods::Ctrl)) run_command(app, name);
    }
    if (in.consume_key(Key::C, Mods::Ctrl | Mods::Shift)) run_command(app, "COPYBASE");
    if (in.consume_key(Key::V, Mods::Ctrl | Mods::Shift)) run_command(app, "PASTEBLOCK");
    if (in.consume_key(Key::F2, Mods::Ctrl)) run_command(app, "TEXTSCR");
    if (in.consume_key(Key::A, Mods::Ctrl)) r.select_all = true;
    if (in.consume_key(Key::F1, Mods::None)) app.help_open = true;
    if (in.consume_key(Key::F3, Mods::None)) toggle(app, app.osnap_on, "OSNAP");
    if (in.consume_key(Key::F5, Mods::None)) {
      static constexpr std::string_view kPlanes[] = {"Left", "Top", "Right"};
      if (app.isodraft_on) {
        app.isoplane = static_cast<std::uint8_t>((app.isoplane + 1) % 3);
        app.command_line.push_history(fmt::format("<Isoplane {}>", kPlanes[app.isoplane]), HistoryKind::Notice);
      } else {
        app.command_line.push_history("<Isoplane: turn Isometric Drafting on first (ISODRAFT)>", HistoryKind::Notice);
      }
    }
    if (in.consume_key(Key::F7, Mods::None)) toggle(app, app.grid_on, "Grid");
    if (in.consume_key(Key::F2, Mods::None)) app.text_window_open = !app.text_window_open;
    if (in.consume_key(Key::F8, Mods::None)) toggle(app, app.ortho_on, "Ortho");
    if (in.consume_key(Key::F9, Mods::None)) toggle(app, app.snap_on, "Snap");
    if (in.consume_key(Key::F10, Mods::None)) toggle(app, app.polar_on, "Polar");
    if (in.consume_key(Key::F11, Mods::None)) toggle(app, app.otrack_on, "OSnap Tracking");
    if (in.consume_key(Key::F6, Mods::None)) toggle(app, app.dynamic_ucs_on, "Dynamic UCS");
    if (in.consume_key(Key::F12, Mods::None)) toggle(app, app.dynamic_input_on, "Dynamic Input");
    if (in.consume_key(Key::Tab, Mods::Ctrl | Mods::Shift)) r.prev_doc = true;
    if (in.consume_key(Key::Tab, Mods::Ctrl)) r.next_doc = true;
    if (!command_line_focused) {
      if (in.consume_key(Key::Tab, Mods::Shift)) r.cycle_back = true;
      if (in.consume_key(Key::Tab, Mods::None)) r.cycle_fwd = true;
    }
  }
  if (in.pressed(Key::Escape) && !grip_menu) {
    cancel_lisp(app);  // a running program stops even while a dialog blocks the rest
    if (!blocked) {
      // A grip or window drag in progress is dropped: the release then changes nothing.
      app.grip_drag.reset();
      app.selection_drag_from.reset();
      end_hot_grip(app);
      app.command_line.push_history("*Cancel*", HistoryKind::Message);
      app.command_line.active_command.reset();
      app.command_line.pending = command_line::PendingPrompt{};
      app.command_line.lisp_prompt.reset();
      auto docs = app.documents->write();
      if (auto* doc = docs->active_document()) doc->clear_selection();
    }
  }
  if (!blocked && !command_line_focused && !other_focus) {
    // Space cycles a hot grip's mode; otherwise, with nothing typed, it repeats the last command.
    if (app.hot_grip && in.consume_key(Key::Space, Mods::None)) {
      set_grip_mode(app, next_grip_mode(app.grip_mode));
    } else if (in.consume_key(Key::Space, Mods::None) && !app.command_line.active_command) {
      r.repeat = true;
    }
    std::string typed;
    for (char32_t c : in.consume_text()) {
      if (!is_control(c)) append_utf8(typed, c);
    }
    if (!typed.empty()) {
      app.panel.pending_insert += typed;
      app.panel.focus_request = true;
    }
  }
  if (r.repeat && app.command_line.last_command) {
    const std::string last = *app.command_line.last_command;
    app.command_line.push_history("Repeat: " + last, HistoryKind::Notice);
    app.command_line.process_command(last);
  }
  if (r.open) handlers::open_drawing_dialog(app);
  if (r.save_as) handlers::handle_save_as(app);
  if (r.save) handlers::handle_save(app);
  if (r.next_doc || r.prev_doc) switch_document(app, r.next_doc);
  if (r.select_all) {
    std::size_t n = 0;
    {
      auto docs = app.documents->write();
      if (auto* doc = docs->active_document()) {
        select_all(*doc);
        n = doc->selection.size();
      }
    }
    app.command_line.push_history(fmt::format("{} object(s) selected", n), HistoryKind::Notice);
  }
  if ((r.cycle_fwd || r.cycle_back) && app.selection_cycling) cycle_selection(app, r.cycle_fwd);
}

}  // namespace orvo::ui::app
