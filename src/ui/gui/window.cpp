#include <orvo/ui/gui/window.hpp>

#include <imgui.h>

namespace orvo::ui::gui {

std::string Window::imgui_name() const { return title + "###" + (salt.empty() ? title : salt); }

void Window::show(bool& open, kit::FunctionRef<void()> body) const {
  const std::string name = imgui_name();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse;
  if (!resizable) flags |= ImGuiWindowFlags_NoResize;
  if (position) ImGui::SetNextWindowPos(ImVec2(position->x, position->y));
  ImGui::SetNextWindowSize(ImVec2(default_size.x, default_size.y), resizable ? ImGuiCond_FirstUseEver : ImGuiCond_Always);
  if (!modal) {
    if (!open) return;
    if (ImGui::Begin(name.c_str(), &open, flags)) body();
    ImGui::End();
    return;
  }
  // A modal popup must be opened in the frame it first shows.
  if (open && !ImGui::IsPopupOpen(name.c_str())) ImGui::OpenPopup(name.c_str());
  if (ImGui::BeginPopupModal(name.c_str(), &open, flags)) {
    body();
    if (!open) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }
}

}  // namespace orvo::ui::gui
