#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/window_events.hpp>
#include <orvo/ui/app/command_line_texts.hpp>
#include <orvo/ui/app/completion_names.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <imgui.h>
#include <imgui_internal.h>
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
  if (panel.cursor_request) {
    const std::string_view text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    data->CursorPos = data->SelectionStart = data->SelectionEnd = static_cast<int>(byte_offset(text, *panel.cursor_request));
    panel.cursor_request.reset();
    panel.move_cursor_end = false;
  } else if (panel.move_cursor_end) {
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

enum class MenuMode : std::uint8_t { History, Input };

// The context menu of the history view or of the input box, inside its open popup. It works on
// the remembered selections: opening the menu takes the live selection from the text boxes.
void command_line_context_menu(App& app, MenuMode mode) {
  CommandLinePanelState& panel = app.panel;
  command_line::CommandLineState& cl = app.command_line;
  if (mode == MenuMode::Input) {
    if (ImGui::MenuItem("Copy", nullptr, false, !cl.input.empty())) {
      const bool selected = panel.input_selection_text && !panel.input_selection_text->empty();
      ImGui::SetClipboardText(selected ? panel.input_selection_text->c_str() : cl.input.c_str());
      panel.input_selection_text.reset();
    }
    if (ImGui::MenuItem("Cut", nullptr, false, !cl.input.empty())) {
      ImGui::SetClipboardText(cl.input.c_str());
      set_input(app, std::string());
    }
    if (ImGui::MenuItem("Paste")) {
      // A clipboard without text leaves the line as it is.
      if (const char* text = ImGui::GetClipboardText()) {
        PasteResult r = paste_into_input(cl.input, panel.input_selection_range, text);
        set_input(app, std::move(r.input));
        panel.cursor_request = r.cursor;
        panel.input_selection_range.reset();
        panel.focus_request = true;
      }
    }
    ImGui::Separator();
  } else if (panel.history_selection_text && !panel.history_selection_text->empty()) {
    if (ImGui::MenuItem("Copy")) {
      ImGui::SetClipboardText(panel.history_selection_text->c_str());
      panel.history_selection_text.reset();
    }
  }
  if (ImGui::MenuItem("Copy History", nullptr, false, !cl.history.empty())) {
    ImGui::SetClipboardText(history_clipboard_text(cl.history).c_str());
  }
  // The generation stays, so the view does not jump; its scroll-back shrinks next frame.
  if (ImGui::MenuItem("Clear History", nullptr, false, !cl.history.empty())) cl.history.clear();
}

// A remembered selection painted over laid-out text that starts at `pos`: the selection colour
// behind the selected characters of each row, then the rows again on top.
void paint_kept_selection(ImDrawList* list, ImVec2 pos, std::string_view text, CharRange range, ImU32 text_color) {
  if (range.empty()) return;
  ImFont* font = ImGui::GetFont();
  const float line_h = ImGui::GetFontSize();
  const ImU32 fill = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
  std::size_t row_start_char = 0;
  std::size_t row_start = 0;
  float y = pos.y;
  while (row_start <= text.size()) {
    const std::size_t nl = text.find('\n', row_start);
    const std::size_t row_end = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view row = text.substr(row_start, row_end - row_start);
    const std::size_t chars = char_count(row);
    const std::size_t lo = std::max(range.lo(), row_start_char), hi = std::min(range.hi(), row_start_char + chars);
    if (lo < hi || (lo == hi && range.lo() < lo && range.hi() > hi)) {
      const std::size_t b0 = byte_offset(row, lo - row_start_char), b1 = byte_offset(row, hi - row_start_char);
      const float x0 = font->CalcTextSizeA(line_h, FLT_MAX, 0.0f, row.data(), row.data() + b0).x;
      const float x1 = font->CalcTextSizeA(line_h, FLT_MAX, 0.0f, row.data(), row.data() + b1).x;
      list->AddRectFilled(ImVec2(pos.x + x0, y), ImVec2(pos.x + std::max(x1, x0 + 2.0f), y + line_h), fill);
      list->AddText(font, line_h, ImVec2(pos.x, y), text_color, row.data(), row.data() + row.size());
    }
    if (nl == std::string_view::npos) break;
    row_start = nl + 1;
    row_start_char += chars + 1;
    y += line_h;
  }
}

// The live selection of the text box `id` while it is being edited.
std::optional<CharRange> live_selection(ImGuiID id) {
  const ImGuiInputTextState* st = ImGui::GetInputTextState(id);
  if (st == nullptr || !st->HasSelection()) return std::nullopt;
  return CharRange{static_cast<std::size_t>(st->Stb.select_start), static_cast<std::size_t>(st->Stb.select_end)};
}

bool contains(ImVec2 min, ImVec2 max, ImVec2 p) { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }

// What a submitted line queued goes to the command handlers, in queue order.
void run_events(App& app) { run_command_events(app); }

}  // namespace

void command_line_panel(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f min, kit::Vec2f max) {
  CommandLinePanelState& panel = app.panel;
  command_line::CommandLineState& cl = app.command_line;
  const LineColors colors = line_colors(app);
  const float width = std::max(1.0f, max.x - min.x);
  const float history_h = std::max(1.0f, max.y - min.y - 28.0f);

  // History text: one string, a coloured section per line; in the floating bar older lines fade
  // toward the background while the pointer is away from it.
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
  const bool fade = panel.floating && !panel.bar_hovered;
  struct Section {
    std::size_t begin, end;
    ImU32 color;
  };
  std::string history_text;
  std::vector<Section> sections;
  sections.reserve(cl.history.size());
  for (std::size_t i = 0; i < cl.history.size(); ++i) {
    const command_line::HistoryEntry& e = cl.history[i];
    theme::Rgba8 c = colors.message;
    const std::size_t begin = history_text.size();
    switch (e.kind) {
      case command_line::HistoryKind::Command: c = colors.command, history_text += "Command: "; break;
      case command_line::HistoryKind::Message: c = colors.message; break;
      case command_line::HistoryKind::Error: c = colors.error, history_text += "Error: "; break;
      case command_line::HistoryKind::Notice: c = colors.notice; break;
    }
    history_text += e.text;
    if (i + 1 < cl.history.size()) history_text += '\n';
    if (fade) c = faded_history_color(c, pal.surface, cl.history.size() - 1 - i);
    c.a = 255;
    sections.push_back({begin, history_text.size(), gui::to_imgui_color(c)});
  }

  // History view: a read-only text box the user can select and copy from, its text drawn in the
  // line colours over it; newest line at the bottom, scrolled back to it whenever a line arrives.
  float content_h = 0.0f;
  const ImVec2 history_min(min.x, min.y), history_max(max.x, min.y + history_h);
  ImGui::SetCursorScreenPos(history_min);
  const ImGuiIO& io = ImGui::GetIO();
  if (ImGui::BeginChild("##cmd_history", ImVec2(width, history_h), false, ImGuiWindowFlags_HorizontalScrollbar)) {
    ImFont* mono = ctx.fonts.font(gui::TextStyle::Monospace);
    if (mono != nullptr) ImGui::PushFont(mono);
    const ImVec2 text_size = ImGui::CalcTextSize(history_text.data(), history_text.data() + history_text.size());
    const ImVec2 box_size(std::max(text_size.x + 4.0f, ImGui::GetContentRegionAvail().x), text_size.y + 2.0f);
    const ImVec2 box_pos = ImGui::GetCursorScreenPos();
    const ImGuiID box_id = ImGui::GetID("##cmd_history_text");
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0, 0, 0, 0));
    ImGui::InputTextMultiline("##cmd_history_text", &history_text, box_size,
                              ImGuiInputTextFlags_ReadOnly | ImGuiInputTextFlags_NoUndoRedo);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(2);
    const bool box_active = ImGui::IsItemActive();
    ImDrawList* list = ImGui::GetWindowDrawList();
    for (const Section& sec : sections) {
      const std::string_view before(history_text.data(), sec.begin);
      const float y = box_pos.y + ImGui::GetFontSize() * float(std::count(before.begin(), before.end(), '\n'));
      list->AddText(ImVec2(box_pos.x, y), sec.color, history_text.data() + sec.begin, history_text.data() + sec.end);
    }
    if (box_active) {
      if (const auto sel = live_selection(box_id)) {
        panel.history_selection_range = sel;
        panel.history_selection_text = char_slice(history_text, *sel);
      }
    }
    // Secondary click on the view: the menu of the history; the remembered selection stays
    // painted from the press until the menu closes.
    const bool hovered = contains(history_min, history_max, io.MousePos) &&
                         ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByPopup);
    if (hovered && io.MouseClicked[1]) ImGui::OpenPopup("##cmd_history_menu");
    const bool menu_open = ImGui::IsPopupOpen("##cmd_history_menu");
    if (panel.history_selection_range && (menu_open || (hovered && io.MouseDown[1])) && !box_active) {
      ImDrawList* fg = ImGui::GetForegroundDrawList();
      fg->PushClipRect(history_min, history_max, true);
      paint_kept_selection(fg, box_pos, history_text, *panel.history_selection_range, gui::to_imgui_color(colors.message));
      fg->PopClipRect();
    }
    if (ImGui::BeginPopup("##cmd_history_menu")) {
      command_line_context_menu(app, MenuMode::History);
      ImGui::EndPopup();
    }
    if (mono != nullptr) ImGui::PopFont();
    content_h = text_size.y;
    if (cl.history_generation != panel.scroll_seen_generation) {
      panel.scroll_seen_generation = cl.history_generation;
      panel.scroll_back = 0.0f;
      ImGui::SetScrollY(ImGui::GetScrollMaxY() + 1e6f);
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
  if (panel.floating && !cl.active_command) {
    // The prompt glyph: a chevron and an underscore.
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(20.0f, 18.0f));
    const float cx = p.x + 10.0f, cy = p.y + 9.0f;
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImU32 c = gui::to_imgui_color(colors.prompt), c2 = gui::to_imgui_color(scaled(colors.prompt, 0.8f));
    list->AddLine(ImVec2(cx - 7, cy - 4), ImVec2(cx - 2, cy), c, 1.6f);
    list->AddLine(ImVec2(cx - 2, cy), ImVec2(cx - 7, cy + 4), c, 1.6f);
    list->AddLine(ImVec2(cx + 1, cy + 5), ImVec2(cx + 7, cy + 5), c2, 1.6f);
  } else {
    const std::string prompt = prompt_text(cl);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(colors.prompt.r / 255.0f, colors.prompt.g / 255.0f,
                                                colors.prompt.b / 255.0f, 1.0f));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(prompt.c_str());
    ImGui::PopStyleColor();
  }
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
  const char* hint = panel.floating && !cl.active_command ? "Type a command" : "";
  const bool changed = ImGui::InputTextWithHint("##cmd_input", hint, &cl.input, flags, input_callback, &cb);
  const bool has_focus = ImGui::IsItemActive();
  const bool lost_focus = ImGui::IsItemDeactivated();
  if (!has_focus) panel.replace_input.reset();
  const ImVec2 input_min = ImGui::GetItemRectMin(), input_max = ImGui::GetItemRectMax();
  if (has_focus) {
    if (const auto sel = live_selection(panel.input_widget_id)) {
      panel.input_selection_range = sel;
      panel.input_selection_text = char_slice(cl.input, *sel);
    }
  }
  // The input box's menu, keeping its remembered selection painted while it is open.
  const bool input_hovered = contains(input_min, input_max, ImGui::GetIO().MousePos);
  if (input_hovered && ImGui::GetIO().MouseClicked[1]) ImGui::OpenPopup("##cmd_input_menu");
  if (panel.input_selection_range && !has_focus &&
      (ImGui::IsPopupOpen("##cmd_input_menu") || (input_hovered && ImGui::GetIO().MouseDown[1]))) {
    const ImVec2 text_pos(input_min.x + ImGui::GetStyle().FramePadding.x, input_min.y + ImGui::GetStyle().FramePadding.y);
    paint_kept_selection(ImGui::GetForegroundDrawList(), text_pos, cl.input, *panel.input_selection_range,
                         gui::to_imgui_color(pal.text));
  }
  if (ImGui::BeginPopup("##cmd_input_menu")) {
    command_line_context_menu(app, MenuMode::Input);
    ImGui::EndPopup();
  }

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
