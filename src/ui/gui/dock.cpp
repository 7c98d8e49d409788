#include <orvo/ui/gui/dock.hpp>

#include <kit/num_text.hpp>

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstring>

namespace orvo::ui::gui {
namespace {

constexpr const char* kTypeName = "OrvoDock";

void* read_open(ImGuiContext*, ImGuiSettingsHandler* handler, const char* name) {
  auto* sizes = static_cast<DockSizes*>(handler->UserData);
  auto it = sizes->sizes.try_emplace(name, 0.0f).first;
  return &it->second;
}

void read_line(ImGuiContext*, ImGuiSettingsHandler*, void* entry, const char* line) {
  const std::string_view text(line);
  if (text.substr(0, 5) != "size=") return;
  if (const auto v = kit::parse_f64(text.substr(5)); v && *v > 0 && *v < 100000) {
    *static_cast<float*>(entry) = static_cast<float>(*v);
  }
}

void write_all(ImGuiContext*, ImGuiSettingsHandler* handler, ImGuiTextBuffer* out) {
  const auto* sizes = static_cast<const DockSizes*>(handler->UserData);
  for (const auto& [name, size] : sizes->sizes) {
    if (size <= 0.0f) continue;
    const std::string value = kit::disp(size);
    out->appendf("[%s][%s]\nsize=", kTypeName, name.c_str());
    out->append(value.data(), value.data() + value.size());
    out->append("\n\n");
  }
}

}  // namespace

float DockSizes::get(std::string_view name, float fallback) const {
  const auto it = sizes.find(name);
  return it == sizes.end() || it->second <= 0.0f ? fallback : it->second;
}

void DockSizes::set(std::string_view name, float size) { sizes.insert_or_assign(std::string(name), size); }

void register_dock_settings(ImGuiContext* ctx, DockSizes* sizes) {
  ImGuiSettingsHandler handler;
  handler.TypeName = kTypeName;
  handler.TypeHash = ImHashStr(kTypeName);
  handler.ReadOpenFn = read_open;
  handler.ReadLineFn = read_line;
  handler.WriteAllFn = write_all;
  handler.UserData = sizes;
  ctx->SettingsHandlers.push_back(handler);
}

float bottom_panel_splitter(const char* id, core::paint::RectF panel, float size, float min_size, float max_size) {
  ImGui::SetCursorScreenPos(ImVec2(panel.min.x, panel.min.y));
  ImGui::InvisibleButton(id, ImVec2(std::max(1.0f, panel.max.x - panel.min.x), 5.0f));
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNS);
  if (ImGui::IsItemActive()) size -= ImGui::GetIO().MouseDelta.y;
  return std::clamp(size, min_size, max_size);
}

float right_panel_splitter(const char* id, core::paint::RectF panel, float size, float min_size, float max_size) {
  ImGui::SetCursorScreenPos(ImVec2(panel.min.x, panel.min.y));
  ImGui::InvisibleButton(id, ImVec2(5.0f, std::max(1.0f, panel.max.y - panel.min.y)));
  if (ImGui::IsItemHovered() || ImGui::IsItemActive()) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeEW);
  if (ImGui::IsItemActive()) size -= ImGui::GetIO().MouseDelta.x;
  return std::clamp(size, min_size, max_size);
}

}  // namespace orvo::ui::gui
