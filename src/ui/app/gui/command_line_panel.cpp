#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/completion_names.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cctype>

namespace orvo::ui::app {
namespace {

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

struct InputCallbackState {
  CommandLinePanelState* panel;
  bool tab = false;
};

int input_callback(ImGuiInputTextCallbackData* data) {
  auto* state = static_cast<InputCallbackState*>(data->UserData);
  CommandLinePanelState& panel = *state->panel;
  if (data->EventFlag == ImGuiInputTextFlags_CallbackCompletion) {
    state->tab = true;
    return 0;
  }
  if (panel.replace_input) {
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, panel.replace_input->data(), panel.replace_input->data() + panel.replace_input->size());
    panel.replace_input.reset();
    panel.move_cursor_end = true;
  }
  if (panel.move_cursor_end) {
    data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
    panel.move_cursor_end = false;
  }
  return 0;
}

// Sets the input text, also while the box is being edited.
void set_input(App& app, std::string text) {
  app.panel.replace_input = text;
  app.command_line.input = std::move(text);
}

theme::Rgba8 scaled(theme::Rgba8 c, float f) {
  auto ch = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, float(v) * f + 0.5f)));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The completion popup above the input row; returns the name of a clicked row.
std::optional<std::string> draw_completion_popup(CommandLinePanelState& panel, const std::vector<std::string_view>& rows,
                                                 std::size_t typed, kit::Vec2f row_min, float row_width,
                                                 theme::Rgba8 accent, theme::Rgba8 fill, theme::Rgba8 text) {
  const float h = 18.0f * float(rows.size()) + 8.0f;
  const float w = std::min(row_width, 220.0f);
  const ImVec2 p0(row_min.x + 70.0f, row_min.y - h - 2.0f);
  const ImVec2 p1(p0.x + w, p0.y + h);
  panel.completion_popup_min = kit::Vec2f{p0.x, p0.y};
  panel.completion_popup_max = kit::Vec2f{p1.x, p1.y};
  ImDrawList* list = ImGui::GetForegroundDrawList();
  list->AddRectFilled(p0, p1, gui::to_imgui_color(fill), 3.0f);
  list->AddRect(p0, p1, gui::to_imgui_color(accent), 3.0f, 0, 1.0f);
  const ImGuiIO& io = ImGui::GetIO();
  std::optional<std::string> clicked;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ImVec2 r0(p0.x + 4.0f, p0.y + 4.0f + 18.0f * float(i));
    const ImVec2 r1(r0.x + (w - 8.0f), r0.y + 18.0f);
    const bool hovered = io.MousePos.x >= r0.x && io.MousePos.x < r1.x && io.MousePos.y >= r0.y && io.MousePos.y < r1.y;
    if (hovered || panel.completion_highlight == i) {
      list->AddRectFilled(r0, r1, gui::to_imgui_color(scaled(accent, 0.35f)), 2.0f);
    }
    const std::string_view name = rows[i];
    const std::size_t k = std::min(name.size(), typed);
    const float y = r0.y + (18.0f - 12.0f) * 0.5f;
    list->AddText(ImGui::GetFont(), 12.0f, ImVec2(r0.x + 4.0f, y), gui::to_imgui_color(text), name.data(), name.data() + k);
    const float x2 = r0.x + 4.0f + ImGui::GetFont()->CalcTextSizeA(12.0f, FLT_MAX, 0.0f, name.data(), name.data() + k).x;
    list->AddText(ImGui::GetFont(), 12.0f, ImVec2(x2, y), gui::to_imgui_color(scaled(text, 0.6f)), name.data() + k,
                  name.data() + name.size());
    if (hovered && io.MouseClicked[0]) clicked = std::string(name);
  }
  return clicked;
}

// What a submitted line queued goes to the command handlers, in queue order.
void run_events(App& app) { handlers::drain_command_events(app); }

}  // namespace

void command_line_panel(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f min, kit::Vec2f max) {
  CommandLinePanelState& panel = app.panel;
  command_line::CommandLineState& cl = app.command_line;
  const LineColors colors = line_colors(app);
  const float width = std::max(1.0f, max.x - min.x);
  const float history_h = std::max(1.0f, max.y - min.y - 28.0f);

  // History view: newest line at the bottom, scrolled back to it whenever a line arrives.
  float content_h = 0.0f;
  ImGui::SetCursorScreenPos(ImVec2(min.x, min.y));
  if (ImGui::BeginChild("##cmd_history", ImVec2(width, history_h), false, ImGuiWindowFlags_None)) {
    ImFont* mono = ctx.fonts.font(gui::TextStyle::Monospace);
    if (mono != nullptr) ImGui::PushFont(mono);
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
    if (mono != nullptr) ImGui::PopFont();
    content_h = ImGui::GetCursorPosY();
    if (cl.history_generation != panel.scroll_seen_generation) {
      panel.scroll_seen_generation = cl.history_generation;
      panel.scroll_back = 0.0f;
      ImGui::SetScrollHereY(1.0f);
    } else {
      // How far the user scrolled back from the newest line.
      panel.scroll_back = std::max(0.0f, ImGui::GetScrollMaxY() - ImGui::GetScrollY());
    }
  }
  ImGui::EndChild();
  if (cl.history_generation != panel.repaint_seen_generation) {
    panel.repaint_seen_generation = cl.history_generation;
    frame.request_repaint();
  }
  if (kit::env::get("ORVO_CMDLINE_DEBUG")) {
    const float max_back = std::max(content_h - history_h, 0.0f);
    kit::diag::eprintln("[CMDLINE] rect_h={} content_h={} shift={} back={} lines={}", kit::fixed(history_h, 1),
                        kit::fixed(content_h, 1), kit::fixed(max_back - panel.scroll_back, 1),
                        kit::fixed(panel.scroll_back, 1), cl.history.size());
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
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways | ImGuiInputTextFlags_CallbackCompletion;
  if (panel.input_locked) flags |= ImGuiInputTextFlags_ReadOnly;
  const ImVec2 row_min = ImGui::GetItemRectMin();
  InputCallbackState cb{&panel};
  panel.input_widget_id = ImGui::GetID("##cmd_input");
  const bool changed = ImGui::InputText("##cmd_input", &cl.input, flags, input_callback, &cb);
  const bool has_focus = ImGui::IsItemActive();
  const bool lost_focus = ImGui::IsItemDeactivated();
  if (!has_focus) panel.replace_input.reset();

  // Completion of a single typed word.
  const std::vector<std::string_view> candidates = completion_candidates(cl.input, cl.active_command.has_value());
  const std::size_t n = std::min(candidates.size(), kMaxCompletionRows);
  if (n == 0) panel.completion_highlight.reset();
  if (n > 0) {
    if (changed) panel.completion_highlight.reset();
    if (has_focus) {
      if (cb.tab) {
        const std::size_t pick = panel.completion_highlight.value_or(0) < n ? panel.completion_highlight.value_or(0) : 0;
        set_input(app, std::string(candidates[pick]));
        panel.completion_highlight.reset();
        panel.focus_request = true;
      }
      if (ctx.input.pressed(gui::Key::Down)) {
        panel.completion_highlight = panel.completion_highlight ? (*panel.completion_highlight + 1) % n : 0;
      }
      if (ctx.input.pressed(gui::Key::Up)) {
        panel.completion_highlight =
            (!panel.completion_highlight || *panel.completion_highlight == 0) ? n - 1 : *panel.completion_highlight - 1;
      }
    }
  }
  // A modal dialog owns Enter and Space, even while this box still holds the focus it had.
  const bool dialog_up = app.pending_close.has_value() || app.file_browser.open;
  const int enter_presses =
      dialog_up ? 0 : ctx.input.count_pressed(gui::Key::Enter) + ctx.input.count_pressed(gui::Key::KeypadEnter);
  if (n > 0 && enter_presses > 0) {
    if (panel.completion_highlight && *panel.completion_highlight < n) cl.input = std::string(candidates[*panel.completion_highlight]);
    panel.completion_highlight.reset();
  }
  const ImVec2 pointer = ImGui::GetIO().MousePos;
  const bool over_popup = panel.completion_popup_min && pointer.x >= panel.completion_popup_min->x &&
                          pointer.y >= panel.completion_popup_min->y && pointer.x < panel.completion_popup_max->x &&
                          pointer.y < panel.completion_popup_max->y;
  if (n > 0 && (has_focus || over_popup)) {
    const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
    const std::vector<std::string_view> rows(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(n));
    if (auto clicked = draw_completion_popup(panel, rows, trim(cl.input).size(), {row_min.x, row_min.y - 4.0f},
                                             max.x - min.x, pal.accent, pal.surface, pal.text)) {
      set_input(app, *clicked);
      panel.completion_highlight.reset();
      panel.focus_request = true;
    }
  } else {
    panel.completion_popup_min.reset();
    panel.completion_popup_max.reset();
  }
  panel.claims_keys = has_focus && (!trim(cl.input).empty() || cl.active_command.has_value());

  const int enters = enter_presses;
  const int spaces = dialog_up ? 0 : ctx.input.count_pressed(gui::Key::Space);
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
  if (n == 0 && has_focus && !cl.recall.empty()) {
    if (ctx.input.pressed(gui::Key::Up)) {
      std::size_t i = cl.recall_index ? (*cl.recall_index > 0 ? *cl.recall_index - 1 : 0) : cl.recall.size() - 1;
      cl.recall_index = i;
      set_input(app, cl.recall[i]);
    } else if (ctx.input.pressed(gui::Key::Down) && cl.recall_index) {
      if (*cl.recall_index + 1 < cl.recall.size()) {
        cl.recall_index = *cl.recall_index + 1;
        set_input(app, cl.recall[*cl.recall_index]);
      } else {
        cl.recall_index.reset();
        set_input(app, std::string());
      }
    }
  }
  if (refocus) panel.focus_request = true;
  panel.had_focus = has_focus;
  run_events(app);
}

}  // namespace orvo::ui::app
