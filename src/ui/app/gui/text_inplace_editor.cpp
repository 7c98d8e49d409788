#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <kit/text/utf8.hpp>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app {
namespace {

constexpr const char* kAreaName = "##text_inplace";
constexpr ImU32 kOutline = IM_COL32(120, 150, 210, 255);

bool inside(ImVec2 min, ImVec2 max, ImVec2 p, float grow) {
  return p.x >= min.x - grow && p.y >= min.y - grow && p.x <= max.x + grow && p.y <= max.y + grow;
}

// Ends the command that opened the editor (TEXT, or DDEDIT picking its text).
void finish(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  if (cl.active_command && (*cl.active_command == "TEXT" || *cl.active_command == "DDEDIT")) {
    cl.active_command.reset();
    cl.pending = command_line::PendingPrompt{};
  }
}

// Whether `q` lies in the drawing pane with no other window over it.
bool on_bare_drawing(core::paint::RectF pane, kit::Vec2f q) {
  if (pane.max.y - pane.min.y < 1.0f) return false;
  if (q.x < pane.min.x || q.y < pane.min.y || q.x > pane.max.x || q.y > pane.max.y) return false;
  const ImGuiWindow* hovered = GImGui->HoveredWindow;
  return hovered == nullptr || std::string_view(hovered->Name) == "##drawing_area";
}

void apply_actions(App& app, std::vector<TextInplaceAction> actions, core::paint::RectF pane) {
  TextInplaceState& st = app.text_inplace;
  for (TextInplaceAction& a : actions) {
    if (auto* create = std::get_if<CreateText>(&a)) {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) {
        (void)apply_create_text(*doc, app.handlers.undo.of(*doc), *create);
      }
      app.has_unsaved = true;
    } else if (auto* mtext = std::get_if<CreateMText>(&a)) {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) {
        (void)apply_create_mtext(*doc, app.handlers.undo.of(*doc), *mtext);
      }
      app.has_unsaved = true;
    } else if (auto* replace = std::get_if<ReplaceText>(&a)) {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) {
        (void)apply_replace_text(*doc, app.handlers.undo.of(*doc), *replace);
      }
      app.has_unsaved = true;
    } else if (std::holds_alternative<FinishText>(a)) {
      finish(app);
    } else if (auto* at = std::get_if<NewLineAt>(&a)) {
      if (on_bare_drawing(pane, at->screen)) {
        st.insertion_point = viewport::screen_to_world(app.viewport.view, pane, at->screen);
        st.text.clear();
        st.focus_requested = true;
        st.select_all_pending = false;
      } else {
        st.active = false;
        finish(app);
      }
    }
  }
}

}  // namespace

void text_inplace_step(App& app, gui::Context& ctx, gui::Frame& frame) {
  TextInplaceState& st = app.text_inplace;
  if (!st.active || !app.viewport.rect) return;
  const core::paint::RectF pane = viewport::active_rect(app.viewport, *app.viewport.rect);
  if (pane.max.x - pane.min.x < 1.0f || pane.max.y - pane.min.y < 1.0f) return;
  const kit::Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
  const kit::Vec2f p = viewport::paint::project_narrowed(app.viewport.view, st.insertion_point, centre);
  const float zoom = std::max(app.viewport.view.zoom, 1e-9f);
  const float size = std::clamp(static_cast<float>(zoom * st.height), 8.0f, 220.0f);
  const float ascent = 0.8f * size;

  // Keys first, so the field never sees them. Editing MTEXT, Enter breaks the line and
  // Ctrl+Enter commits.
  gui::Input& in = ctx.input;
  const bool enter = st.editing_mtext ? in.consume_key(gui::Key::Enter, gui::Mods::Ctrl)
                                      : in.consume_key(gui::Key::Enter, gui::Mods::None);
  const bool escape = in.consume_key(gui::Key::Escape, gui::Mods::None);
  const bool focus_frame = st.focus_requested;

  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(p.x - 2.0f, p.y - (ascent + 2.0f)));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImVec2 field_min{}, field_max{};
  const float scale = size / std::max(ImGui::GetFontSize(), 1.0f);
  if (ImGui::Begin(kAreaName, nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing)) {
    ImGui::SetWindowFontScale(scale);
    const float text_w = ImGui::CalcTextSize(st.text.c_str()).x;
    const float width = std::max({2.0f * size, 60.0f, text_w + size});
    if (st.focus_requested) {
      ImGui::SetKeyboardFocusHere();
      if (!io.KeyCtrl && !io.KeyShift && !io.KeyAlt && io.InputQueueCharacters.empty()) st.focus_requested = false;
    }
    if (st.editing_mtext) {
      const int lines = 1 + static_cast<int>(std::count(st.text.begin(), st.text.end(), '\n'));
      ImGui::InputTextMultiline("##inplace_text", &st.text, ImVec2(width, (lines + 1) * ImGui::GetTextLineHeight() + 6));
    } else {
      ImGui::SetNextItemWidth(width);
      ImGui::InputText("##inplace_text", &st.text);
    }
    const ImGuiID id = ImGui::GetItemID();
    if (st.select_all_pending && ImGui::IsItemActive()) {
      if (ImGuiInputTextState* ts = ImGui::GetInputTextState(id)) {
        const int chars = ImTextCountCharsFromUtf8(st.text.data(), st.text.data() + st.text.size());
        ts->Stb.select_start = 0;
        ts->Stb.select_end = chars;
        ts->Stb.cursor = chars;
        st.select_all_pending = false;
      }
    }
    field_min = ImGui::GetItemRectMin();
    field_max = ImGui::GetItemRectMax();
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::GetForegroundDrawList()->AddRect(ImVec2(field_min.x - 2, field_min.y - 2), ImVec2(field_max.x + 2, field_max.y + 2),
                                          kOutline, 0.0f, 0, 1.0f);
  frame.request_repaint_after(0.12);

  std::vector<TextInplaceAction> actions;
  if (escape) {
    actions = text_inplace_on_escape(st);
  } else if (!focus_frame) {
    const bool pressed = io.MouseClicked[0];
    const bool outside = pressed && ImGui::IsMousePosValid() && !inside(field_min, field_max, io.MousePos, 4.0f);
    if (outside) {
      actions = text_inplace_on_outside_press(st, {io.MousePos.x, io.MousePos.y});
    } else if (enter) {
      actions = text_inplace_on_enter(st);
    }
  }
  // The field keeps its own copy of the text while it is active: after a line was taken, it lets
  // go, so that the emptied line is what it shows when it takes the keyboard again.
  if (!actions.empty()) ImGui::ClearActiveID();
  apply_actions(app, std::move(actions), pane);
}

void open_text_editor_at(App& app, kit::Vec2 world, double tolerance) {
  auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return;
  for (const cad::entities::EntityId id : doc->pick_entities(world, tolerance, doc->current_layout != 0)) {
    const cad::entities::Entity* e = doc->entity(id);
    if (e != nullptr && open_text_inplace(app.text_inplace, *e)) return;
  }
}

}  // namespace orvo::ui::app
