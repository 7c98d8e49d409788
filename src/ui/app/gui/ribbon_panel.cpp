#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/window_events.hpp>

#include <imgui.h>

#include <algorithm>
#include <string>

namespace orvo::ui::app {
namespace {

constexpr ImGuiWindowFlags kRibbonFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                          ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar |
                                          ImGuiWindowFlags_NoScrollWithMouse;
constexpr float kTabRow = 24.0f;
constexpr float kLargeW = 56.0f, kLargeH = 70.0f, kSmallH = 22.0f;
constexpr const char* kPlaceholderTip = "Coming Soon (not supported yet)";

struct Clicked {
  std::string command;
};

// One button; a placeholder is drawn disabled. Records its place; true when clicked.
bool ribbon_button(RibbonState& state, const RibbonButton& b, ImVec2 size) {
  const std::string label(b.label);
  const bool placeholder = b.command.empty();
  ImGui::BeginDisabled(placeholder);
  const bool clicked = ImGui::Button(label.c_str(), size);
  ImGui::EndDisabled();
  const ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
  state.last_layout.push_back({label, std::string(b.command), {a.x, a.y}, {z.x, z.y}});
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::SetTooltip("%s", placeholder ? kPlaceholderTip : std::string(b.hover).c_str());
  }
  return clicked && !placeholder;
}

float small_width(const RibbonButton& b) { return ImGui::CalcTextSize(std::string(b.label).c_str()).x + 14.0f; }

float large_width(const RibbonButton& b) {
  return std::max(kLargeW, ImGui::CalcTextSize(std::string(b.label).c_str()).x + 12.0f);
}

// The width a panel takes laid out in full, its divider included.
float panel_width(const RibbonPanel& panel) {
  float w = 0.0f;
  std::vector<const RibbonButton*> smalls;
  for (const RibbonButton& b : panel.buttons) {
    if (b.size == RibbonButtonSize::Large) {
      w += large_width(b) + 3.0f;
    } else {
      smalls.push_back(&b);
    }
  }
  for (std::size_t col = 0; col * 3 < smalls.size(); ++col) {
    float cw = 0.0f;
    for (std::size_t r = 0; r < 3 && col * 3 + r < smalls.size(); ++r) cw = std::max(cw, small_width(*smalls[col * 3 + r]));
    w += cw + 3.0f;
  }
  return std::max(w, ImGui::CalcTextSize(std::string(panel.title).c_str()).x + 8.0f) + 10.0f;
}

// A panel without room for its buttons: one button with its title that drops them down.
std::optional<std::string> collapsed_panel(RibbonState& state, const RibbonPanel& panel, float top) {
  std::optional<std::string> clicked;
  const std::string title(panel.title);
  const float x0 = ImGui::GetCursorScreenPos().x;
  const float w = ImGui::CalcTextSize(title.c_str()).x + 16.0f;
  ImGui::SetCursorScreenPos(ImVec2(x0, top));
  const std::string id = title + "##collapsed";
  if (ImGui::Button(id.c_str(), ImVec2(w, kLargeH))) ImGui::OpenPopup(id.c_str());
  const ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
  state.last_layout.push_back({title, {}, {a.x, a.y}, {z.x, z.y}});
  if (ImGui::BeginPopup(id.c_str())) {
    for (const RibbonButton& b : panel.buttons) {
      std::string label(b.label);
      std::replace(label.begin(), label.end(), '\n', ' ');
      if (ImGui::MenuItem(label.c_str(), nullptr, false, !b.command.empty())) clicked = std::string(b.command);
    }
    ImGui::EndPopup();
  }
  ImGui::SetCursorScreenPos(ImVec2(x0 + w + 6.0f, top));
  return clicked;
}

// A panel: its large buttons side by side, then its small ones in columns of three, the title
// underneath. Returns the command of a clicked button.
std::optional<std::string> ribbon_panel(RibbonState& state, const RibbonPanel& panel, float top, float bottom) {
  std::optional<std::string> clicked;
  const float x0 = ImGui::GetCursorScreenPos().x;
  float x = x0;
  std::vector<const RibbonButton*> smalls;
  for (const RibbonButton& b : panel.buttons) {
    if (b.size != RibbonButtonSize::Large) {
      smalls.push_back(&b);
      continue;
    }
    const float w = large_width(b);  // as wide as its longest label line needs
    ImGui::SetCursorScreenPos(ImVec2(x, top));
    ImGui::PushID(std::string(b.label).c_str());
    if (ribbon_button(state, b, ImVec2(w, kLargeH))) clicked = std::string(b.command);
    ImGui::PopID();
    x += w + 3.0f;
  }
  for (std::size_t col = 0; col * 3 < smalls.size(); ++col) {
    float w = 0.0f;
    for (std::size_t r = 0; r < 3 && col * 3 + r < smalls.size(); ++r) w = std::max(w, small_width(*smalls[col * 3 + r]));
    for (std::size_t r = 0; r < 3 && col * 3 + r < smalls.size(); ++r) {
      const RibbonButton& b = *smalls[col * 3 + r];
      ImGui::SetCursorScreenPos(ImVec2(x, top + r * (kSmallH + 2.0f)));
      ImGui::PushID(std::string(b.label).c_str());
      if (ribbon_button(state, b, ImVec2(w, kSmallH))) clicked = std::string(b.command);
      ImGui::PopID();
    }
    x += w + 3.0f;
  }
  // The title, centred under the buttons, and the divider on the right.
  const std::string title(panel.title);
  const float tw = ImGui::CalcTextSize(title.c_str()).x;
  const float width = std::max(x - x0, tw + 8.0f);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddText(ImVec2(x0 + (width - tw) * 0.5f, bottom - 17.0f), ImGui::GetColorU32(ImGuiCol_TextDisabled), title.c_str());
  list->AddLine(ImVec2(x0 + width + 4.0f, top), ImVec2(x0 + width + 4.0f, bottom - 2.0f), ImGui::GetColorU32(ImGuiCol_Border));
  ImGui::SetCursorScreenPos(ImVec2(x0 + width + 10.0f, top));
  return clicked;
}

}  // namespace

void ribbon_step(App& app, core::paint::RectF area) {
  RibbonState& state = app.ribbon;
  state.last_layout.clear();
  ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y));
  ImGui::SetNextWindowSize(ImVec2(area.max.x - area.min.x, area.max.y - area.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 2));
  std::optional<std::string> clicked;
  if (ImGui::Begin("##ribbon", nullptr, kRibbonFlags)) {
    const RibbonTab& shown = ribbon_tab_for(state.selected_tab);
    // The tab row: a click selects a tab; a click on the selected tab folds the panels away or
    // brings them back.
    ImGui::SetCursorScreenPos(ImVec2(area.min.x + 6.0f, area.min.y + 2.0f));
    for (const RibbonTab& tab : drafting_ribbon_tabs()) {
      const bool selected = tab.index == shown.index;
      if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      const std::string label = std::string(tab.title) + "##tab_" + std::string(tab.id);
      if (ImGui::Button(label.c_str(), ImVec2(0, kTabRow - 4.0f))) {
        if (selected) {
          state.minimized = !state.minimized;
        } else {
          state.selected_tab = tab.index;
          state.minimized = false;
        }
      }
      const ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
      state.last_layout.push_back({std::string(tab.title), {}, {a.x, a.y}, {z.x, z.y}});
      if (selected) ImGui::PopStyleColor();
      ImGui::SameLine(0.0f, 2.0f);
    }
    if (!state.minimized) {
      const float top = area.min.y + kTabRow + 4.0f;
      ImGui::SetCursorScreenPos(ImVec2(area.min.x + 6.0f, top));
      // Panels that no longer fit fold into one button each, from the right, so every command
      // stays reachable.
      const auto panels = ribbon_tab_for(state.selected_tab).panels;
      const float room = area.max.x - area.min.x - 12.0f;
      auto folded_width = [](const RibbonPanel& p) { return ImGui::CalcTextSize(std::string(p.title).c_str()).x + 22.0f; };
      std::size_t full = panels.size();
      for (;; --full) {
        float need = 0.0f;
        for (std::size_t i = 0; i < panels.size(); ++i) need += i < full ? panel_width(panels[i]) : folded_width(panels[i]);
        if (need <= room || full == 0) break;
      }
      for (std::size_t i = 0; i < panels.size(); ++i) {
        auto c = i < full ? ribbon_panel(state, panels[i], top, area.max.y) : collapsed_panel(state, panels[i], top);
        if (c) clicked = std::move(c);
      }
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(2);
  if (clicked) run_command_text(app, *clicked);
}

}  // namespace orvo::ui::app
