#include <orvo/ui/app/gui/floating_command_bar.hpp>

#include <orvo/ui/app/gui/app_update.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>

#include <imgui.h>

#include <algorithm>

namespace orvo::ui::app {

namespace {

theme::Rgba8 scaled(theme::Rgba8 c, float f) {
  auto ch = [&](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255.0f, std::max(0.0f, float(v) * f + 0.5f)));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// The grip and the panel beside it, inside the bar's window.
void floating_bar_contents(App& app, gui::Context& ctx, gui::Frame& frame, const FloatingBarLayout& bar,
                           theme::Rgba8 grip_dot) {
  CommandLinePanelState& panel = app.panel;
  const ImVec2 grip_min = ImGui::GetCursorScreenPos();
  ImGui::InvisibleButton("##cmd_float_grip", ImVec2(kFloatingGripWidth, bar.height));
  if (ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left, 0.0f)) {
    const ImVec2 d = ImGui::GetIO().MouseDelta;
    panel.float_pos = kit::Vec2f{bar.pos.x + d.x, bar.pos.y + d.y};
  }
  if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) panel.float_pos.reset();
  const ImU32 dot = gui::to_imgui_color(scaled(grip_dot, std::max(bar.opacity, 0.55f)));
  const float l = grip_min.x, b = grip_min.y + bar.height;
  ImDrawList* list = ImGui::GetWindowDrawList();
  for (const float x : {l + 5.0f, l + 9.0f}) {
    for (const float y : {b - 19.0f, b - 13.0f, b - 7.0f}) list->AddCircleFilled(ImVec2(x, y), 1.0f, dot, 8);
  }
  ImGui::SameLine(0.0f, 0.0f);
  const ImVec2 panel_min = ImGui::GetCursorScreenPos();
  const float panel_w = bar.width - kFloatingGripWidth;
  if (ImGui::BeginChild("##cmd_float_panel", ImVec2(panel_w, bar.height), false,
                        ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground)) {
    command_line_panel(app, ctx, frame, {panel_min.x, panel_min.y}, {panel_min.x + panel_w, panel_min.y + bar.height});
  }
  ImGui::EndChild();
}

}  // namespace

FloatingBarLayout floating_bar_layout(const CommandLinePanelState& panel, kit::Vec2f area_min, kit::Vec2f area_max) {
  FloatingBarLayout bar;
  const float avail_w = area_max.x - area_min.x;
  bar.width = std::clamp(avail_w * 0.5f, 420.0f, 760.0f);
  bar.height = float(std::max<std::uint32_t>(panel.prompt_lines, 1)) * 16.0f + 28.0f;
  if (panel.float_pos) {
    // Kept inside the area; an area smaller than the bar keeps its top-left corner.
    bar.pos.x = std::max(area_min.x, std::min(panel.float_pos->x, area_max.x - bar.width));
    bar.pos.y = std::max(area_min.y, std::min(panel.float_pos->y, area_max.y - bar.height));
  } else {
    bar.pos.x = area_min.x + (avail_w - bar.width) * 0.5f;
    bar.pos.y = area_max.y - 60.0f - bar.height;
  }
  bar.opacity = panel.bar_hovered ? 1.0f : std::clamp(panel.opacity, 0.15f, 1.0f);
  return bar;
}

void floating_command_bar(App& app, gui::Context& ctx, gui::Frame& frame, kit::Vec2f area_min, kit::Vec2f area_max) {
  CommandLinePanelState& panel = app.panel;
  const FloatingBarLayout bar = floating_bar_layout(panel, area_min, area_max);
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
  ImGui::SetNextWindowPos(ImVec2(bar.pos.x, bar.pos.y));
  ImGui::SetNextWindowSize(ImVec2(bar.width, bar.height));
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoScrollWithMouse;
  if (panel.input_locked) flags |= ImGuiWindowFlags_NoInputs;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
  if (ImGui::Begin("##cmdline_float", nullptr, flags)) {
    theme::Rgba8 bg = pal.surface;
    bg.a = static_cast<std::uint8_t>(std::clamp(bar.opacity * 255.0f + 0.5f, 0.0f, 255.0f));
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(bar.pos.x, bar.pos.y),
                                              ImVec2(bar.pos.x + bar.width, bar.pos.y + bar.height),
                                              gui::to_imgui_color(bg), 4.0f);
    floating_bar_contents(app, ctx, frame, bar, pal.weak_text);
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  const ImVec2 p = ImGui::GetIO().MousePos;
  panel.bar_hovered = p.x >= bar.pos.x && p.y >= bar.pos.y && p.x < bar.pos.x + bar.width && p.y < bar.pos.y + bar.height;
}

}  // namespace orvo::ui::app
