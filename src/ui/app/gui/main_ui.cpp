#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/gui/imgui_painter.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <kit/num_text.hpp>

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace orvo::ui::app {
namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse;
constexpr float kStatusHeight = 24.0f;

ImVec4 to_vec4(theme::Rgba8 c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// Wheel zoom about the pointer and middle-button pan over the drawing area.
void navigate(App& app, const ImGuiIO& io, viewport::RectF area, bool hovered) {
  auto docs = app.documents->write();
  core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return;
  core::document::ViewState& v = doc->view;
  const kit::Vec2f mouse{io.MousePos.x, io.MousePos.y};
  if (hovered && io.MouseWheel != 0.0f) {
    const kit::Vec2 before = viewport::screen_to_world(v, area, mouse);
    const float factor = std::pow(1.2f, io.MouseWheel);
    v.zoom = std::clamp(v.zoom * factor, v.min_zoom, v.max_zoom);
    const kit::Vec2 after = viewport::screen_to_world(v, area, mouse);
    v.center = {v.center.x + (before.x - after.x), v.center.y + (before.y - after.y)};
    v.center_f = {static_cast<float>(v.center.x), static_cast<float>(v.center.y)};
  }
  if (hovered && ImGui::IsMouseDragging(ImGuiMouseButton_Middle, 0.0f)) {
    const double z = std::max<double>(v.zoom, 1e-9);
    v.center = {v.center.x - io.MouseDelta.x / z, v.center.y + io.MouseDelta.y / z};
    v.center_f = {static_cast<float>(v.center.x), static_cast<float>(v.center.y)};
  }
  app.viewport.cursor_inside = hovered;
  if (hovered) app.viewport.cursor_world = viewport::screen_to_world(v, area, mouse);
}

void drawing_area(App& app, viewport::RectF area) {
  ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y));
  ImGui::SetNextWindowSize(ImVec2(area.max.x - area.min.x, area.max.y - area.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  if (ImGui::Begin("##drawing_area", nullptr,
                   kPanelFlags | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar |
                       ImGuiWindowFlags_NoBackground)) {
    const ImVec2 size(std::max(1.0f, area.max.x - area.min.x), std::max(1.0f, area.max.y - area.min.y));
    ImGui::InvisibleButton("##drawing_area_sense", size,
                           ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                               ImGuiButtonFlags_MouseButtonMiddle);
    const bool hovered = ImGui::IsItemHovered();
    navigate(app, ImGui::GetIO(), area, hovered);
    app.viewport.rect = area;
    app.viewport_size = area.max - area.min;
    app.drawing_area_centre = kit::Vec2f{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
    gui::ImGuiPainter painter(ImGui::GetWindowDrawList(), area);
    const bool dark = app.theme_tone == theme::Tone::Dark;
    const auto docs = app.documents->read();
    if (const core::document::Document* doc = docs->active_document()) {
      app.viewport.painted_entities = viewport::paint_model_space(painter, *doc, area, viewport::canvas_color(dark));
    } else {
      painter.rect(area, viewport::canvas_color(dark), core::paint::Stroke{0.0f, {}});
      app.viewport.painted_entities = 0;
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
}

void status_strip(App& app, viewport::RectF area) {
  ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y));
  ImGui::SetNextWindowSize(ImVec2(area.max.x - area.min.x, area.max.y - area.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 4));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  if (ImGui::Begin("##status_strip", nullptr, kPanelFlags | ImGuiWindowFlags_NoScrollbar)) {
    const kit::Vec2 p = app.viewport.cursor_world;
    const std::string text = kit::fixed(p.x, 4) + ", " + kit::fixed(p.y, 4) + ", 0.0000";
    ImGui::TextUnformatted(text.c_str());
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
}

}  // namespace

void apply_gui_style(theme::ThemeChoice choice, theme::Tone tone) {
  const bool dark = tone == theme::Tone::Dark;
  if (dark) {
    ImGui::StyleColorsDark();
  } else {
    ImGui::StyleColorsLight();
  }
  const theme::ThemePalette pal = theme::theme_palette(choice, dark);
  ImGuiStyle& style = ImGui::GetStyle();
  style.ItemSpacing = ImVec2(6, 4);
  style.FramePadding = ImVec2(8, 4);
  style.WindowPadding = ImVec2(8, 8);
  style.IndentSpacing = 18;
  style.WindowRounding = 4;
  style.FrameRounding = 2;
  style.WindowBorderSize = 1;
  style.FrameBorderSize = 1;
  ImVec4* c = style.Colors;
  const ImVec4 panel = to_vec4(pal.background);
  const ImVec4 accent = to_vec4(pal.accent);
  const ImVec4 surface = to_vec4(pal.surface);
  ImVec4 hover = accent;
  hover.w = 0.55f;
  c[ImGuiCol_Text] = to_vec4(pal.text);
  c[ImGuiCol_TextDisabled] = to_vec4(pal.weak_text);
  c[ImGuiCol_WindowBg] = c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_MenuBarBg] = panel;
  c[ImGuiCol_Border] = to_vec4(pal.border);
  c[ImGuiCol_FrameBg] = c[ImGuiCol_ScrollbarBg] = to_vec4(dark ? theme::Rgba8{10, 10, 10, 255} : theme::Rgba8{255, 255, 255, 255});
  c[ImGuiCol_Button] = c[ImGuiCol_Header] = c[ImGuiCol_Tab] = surface;
  c[ImGuiCol_ButtonHovered] = c[ImGuiCol_HeaderHovered] = c[ImGuiCol_TabHovered] = c[ImGuiCol_FrameBgHovered] = hover;
  c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = c[ImGuiCol_TabActive] = c[ImGuiCol_FrameBgActive] = accent;
  c[ImGuiCol_CheckMark] = accent;
  ImVec4 sel = accent;
  sel.w = 0.35f;
  c[ImGuiCol_TextSelectedBg] = sel;
}

void render_main_ui(App& app, gui::Context& ctx, gui::Frame& frame) {
  const ImGuiIO& io = ImGui::GetIO();
  const float w = io.DisplaySize.x;
  const float h = io.DisplaySize.y;
  const float line = ImGui::GetTextLineHeightWithSpacing();
  const float cmd_height = app.show_command_line ? std::round(line * 7.0f + 36.0f) : 0.0f;
  const viewport::RectF status{{0, h - kStatusHeight}, {w, h}};
  const viewport::RectF cmd{{0, h - kStatusHeight - cmd_height}, {w, h - kStatusHeight}};
  const viewport::RectF area{{0, 0}, {w, std::max(1.0f, h - kStatusHeight - cmd_height)}};
  drawing_area(app, area);
  if (app.show_command_line) {
    ImGui::SetNextWindowPos(ImVec2(cmd.min.x, cmd.min.y));
    ImGui::SetNextWindowSize(ImVec2(cmd.max.x - cmd.min.x, cmd.max.y - cmd.min.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
    if (ImGui::Begin("##command_line_dock", nullptr,
                     kPanelFlags | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
      const ImVec2 min = ImGui::GetCursorScreenPos();
      const ImVec2 avail = ImGui::GetContentRegionAvail();
      command_line_panel(app, ctx, frame, {min.x, min.y}, {min.x + avail.x, min.y + avail.y});
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
  }
  status_strip(app, status);
}

}  // namespace orvo::ui::app
