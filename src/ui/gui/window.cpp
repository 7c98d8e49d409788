#include <orvo/ui/gui/window.hpp>

#include <imgui.h>

#include <algorithm>
#include <cfloat>

namespace orvo::ui::gui {

std::string Window::imgui_name() const { return title + "###" + (salt.empty() ? title : salt); }

void Window::show(bool& open, kit::FunctionRef<void()> body) const {
  const std::string name = imgui_name();
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoCollapse;
  if (!resizable) flags |= ImGuiWindowFlags_NoResize;
  const ImGuiIO& io = ImGui::GetIO();
  if (position) {
    ImGui::SetNextWindowPos(ImVec2(position->x, position->y));
  } else {
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f - 16.0f), ImGuiCond_Appearing,
                            ImVec2(0.5f, 0.5f));
  }
  if (resizable && min_size) {
    const float max_h = std::max(min_size->y, io.DisplaySize.y - 60.0f);
    ImGui::SetNextWindowSizeConstraints(ImVec2(min_size->x, min_size->y), ImVec2(FLT_MAX, max_h));
  }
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

Window dialog_window(std::string title, std::string salt, kit::Vec2f size, std::optional<kit::Vec2f> min_size,
                     bool modal) {
  Window w;
  w.title = std::move(title);
  w.salt = std::move(salt);
  w.default_size = size;
  w.min_size = min_size;
  w.resizable = min_size.has_value();
  w.modal = modal;
  return w;
}

}  // namespace orvo::ui::gui
