#include <orvo/ui/gui/sense.hpp>

#include <imgui.h>

#include <algorithm>

namespace orvo::ui::gui {

Response sense(core::paint::RectF rect, const char* id, Sense kind) {
  ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
  const ImVec2 size(std::max(1.0f, rect.max.x - rect.min.x), std::max(1.0f, rect.max.y - rect.min.y));
  ImGuiButtonFlags flags = ImGuiButtonFlags_MouseButtonLeft;
  if (kind != Sense::Hover) flags |= ImGuiButtonFlags_MouseButtonRight | ImGuiButtonFlags_MouseButtonMiddle;
  Response r;
  const bool pressed = ImGui::InvisibleButton(id, size, flags);
  const ImGuiIO& io = ImGui::GetIO();
  r.hovered = ImGui::IsItemHovered();
  if (r.hovered) {
    r.hover_pos = kit::Vec2f{io.MousePos.x, io.MousePos.y};
    r.wheel = io.MouseWheel;
  }
  if (kind == Sense::Hover) return r;
  r.clicked = pressed;  // a primary press and release over the item
  r.secondary_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
  r.middle_clicked = ImGui::IsItemClicked(ImGuiMouseButton_Middle);
  r.double_clicked = r.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
  if (kind == Sense::Drag || kind == Sense::ClickAndDrag) {
    r.dragging = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    r.drag_started = ImGui::IsItemActivated();
    r.drag_stopped = ImGui::IsItemDeactivated();
    if (r.dragging) r.drag_delta = {io.MouseDelta.x, io.MouseDelta.y};
  }
  return r;
}

}  // namespace orvo::ui::gui
