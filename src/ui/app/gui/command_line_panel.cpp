#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/gui/imgui_painter.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::command_line_panel";

struct LineColors {
  theme::Rgba8 command, message, error, notice, separator, prompt;
};

LineColors line_colors(const App& app) {
  const bool dark = app.theme_tone == theme::Tone::Dark;
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, dark);
  return dark ? LineColors{{200, 200, 200, 255}, pal.text, {255, 110, 100, 255}, {120, 190, 255, 255}, pal.border, pal.accent}
              : LineColors{{60, 60, 60, 255}, pal.text, {190, 30, 30, 255}, {20, 90, 180, 255}, pal.border, pal.accent};
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The prompt before the input box: "Command: " with no command, else the newest message line
// that asks a question (ends in ":"), else the command's name.
std::string prompt_text(const command_line::CommandLineState& cl) {
  if (!cl.active_command) return "Command: ";
  for (auto it = cl.history.rbegin(); it != cl.history.rend(); ++it) {
    if (it->kind != command_line::HistoryKind::Message) continue;
    std::string_view t = it->text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    if (!t.empty() && t.back() == ':') return std::string(t) + " ";
  }
  return *cl.active_command + ": ";
}

int move_cursor_to_end(ImGuiInputTextCallbackData* data) {
  auto* move = static_cast<bool*>(data->UserData);
  if (*move) {
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    *move = false;
  }
  return 0;
}

// What a submitted line queued for the command handlers. Until the handlers are part of the
// frame the events are logged and dropped here, so the queue never grows.
void run_events(App& app) {
  while (!app.command_line.events.empty()) {
    command_line::CommandEvent e = std::move(app.command_line.events.front());
    app.command_line.events.pop_front();
    KIT_LOG_DEBUG(kLogTarget, "command event without a handler: {}", e.debug_text());
  }
}

}  // namespace

void command_line_panel(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f min, kit::Vec2f max) {
  CommandLinePanelState& panel = app.panel;
  command_line::CommandLineState& cl = app.command_line;
  const LineColors colors = line_colors(app);
  const float width = std::max(1.0f, max.x - min.x);
  const float history_h = std::max(1.0f, max.y - min.y - 28.0f);

  // History view: newest line at the bottom, scrolled back to it whenever a line arrives.
  ImGui::SetCursorScreenPos(ImVec2(min.x, min.y));
  if (ImGui::BeginChild("##cmd_history", ImVec2(width, history_h), false, ImGuiWindowFlags_None)) {
    ImGui::PushTextWrapPos(0.0f);
    for (const command_line::HistoryEntry& e : cl.history) {
      theme::Rgba8 c = colors.message;
      std::string text;
      switch (e.kind) {
        case command_line::HistoryKind::Command: c = colors.command, text = "Command: " + e.text; break;
        case command_line::HistoryKind::Message: c = colors.message, text = e.text; break;
        case command_line::HistoryKind::Error: c = colors.error, text = "Error: " + e.text; break;
        case command_line::HistoryKind::Notice: c = colors.notice, text = e.text; break;
      }
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
      ImGui::TextUnformatted(text.empty() ? " " : text.c_str());
      ImGui::PopStyleColor();
    }
    ImGui::PopTextWrapPos();
    if (cl.history_generation != panel.scroll_seen_generation) {
      panel.scroll_seen_generation = cl.history_generation;
      panel.scroll_back = 0.0f;
      ImGui::SetScrollHereY(1.0f);
    }
  }
  ImGui::EndChild();
  if (cl.history_generation != panel.repaint_seen_generation) {
    panel.repaint_seen_generation = cl.history_generation;
    frame.request_repaint();
  }
  if (kit::env::get("ORVO_CMDLINE_DEBUG")) {
    kit::diag::eprintln("[CMDLINE] lines={}", cl.history.size());
  }

  // Separator.
  ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y - 25.0f), ImVec2(max.x, max.y - 25.0f),
                                      gui::to_imgui_color(colors.separator), 1.0f);

  // Input row: prompt, then the input box.
  ImGui::SetCursorScreenPos(ImVec2(min.x, max.y - 22.0f));
  const std::string prompt = prompt_text(cl);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(colors.prompt.r / 255.0f, colors.prompt.g / 255.0f,
                                              colors.prompt.b / 255.0f, 1.0f));
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(prompt.c_str());
  ImGui::PopStyleColor();
  ImGui::SameLine(0.0f, 0.0f);

  if (panel.focus_request) {
    panel.focus_request = false;
    cl.input += panel.pending_insert;
    panel.pending_insert.clear();
    panel.move_cursor_end = true;
    ImGui::SetKeyboardFocusHere();
  }
  ImGui::SetNextItemWidth(-1.0f);
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways;
  if (panel.input_locked) flags |= ImGuiInputTextFlags_ReadOnly;
  const bool changed = ImGui::InputText("##cmd_input", &cl.input, flags, move_cursor_to_end, &panel.move_cursor_end);
  (void)changed;
  const bool has_focus = ImGui::IsItemActive();
  const bool lost_focus = ImGui::IsItemDeactivated();
  panel.claims_keys = has_focus && (!trim(cl.input).empty() || cl.active_command.has_value());

  const int enters = ctx.input.count_pressed(gui::Key::Enter) + ctx.input.count_pressed(gui::Key::KeypadEnter);
  const int spaces = ctx.input.count_pressed(gui::Key::Space);
  bool refocus = false;
  if (enters > 0 && (has_focus || lost_focus)) {
    cl.submit();
    refocus = true;
  } else if (spaces > 0 && has_focus) {
    if (!cl.active_command && trim(cl.input).empty()) {
      ImGui::SetWindowFocus(nullptr);
      panel.claims_keys = false;
    } else {
      cl.submit();
      while (!cl.input.empty() && std::isspace(static_cast<unsigned char>(cl.input.back()))) cl.input.pop_back();
    }
  }
  // Recall of earlier lines with the arrow keys.
  if (has_focus && !cl.recall.empty()) {
    if (ctx.input.pressed(gui::Key::Up)) {
      std::size_t i = cl.recall_index ? (*cl.recall_index > 0 ? *cl.recall_index - 1 : 0) : cl.recall.size() - 1;
      cl.recall_index = i;
      cl.input = cl.recall[i];
      panel.focus_request = true;
    } else if (ctx.input.pressed(gui::Key::Down) && cl.recall_index) {
      if (*cl.recall_index + 1 < cl.recall.size()) {
        cl.recall_index = *cl.recall_index + 1;
        cl.input = cl.recall[*cl.recall_index];
      } else {
        cl.recall_index.reset();
        cl.input.clear();
      }
      panel.focus_request = true;
    }
  }
  if (refocus) panel.focus_request = true;
  panel.had_focus = has_focus;
  run_events(app);
}

}  // namespace orvo::ui::app
