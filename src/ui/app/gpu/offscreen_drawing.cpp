#include <orvo/ui/app/gpu/offscreen_drawing.hpp>

#include <orvo/ui/gui/imgui_painter.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>

namespace orvo::ui::app {

platform::gpu::OffscreenWorldPainter offscreen_drawing_painter(App& app) {
  return {[&app](std::uint32_t width, std::uint32_t height, std::optional<kit::Vec2f> reference_px) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    ImDrawList list(ImGui::GetDrawListSharedData());
    list._ResetForNewFrame();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    list.PushClipRect(ImVec2(0, 0), ImVec2(w, h));
    {
      gui::ImGuiPainter painter(&list, {{0, 0}, {w, h}});
      const auto docs = app.documents->read();
      if (const core::document::Document* doc = docs->active_document()) {
        core::document::ViewState view = doc->view;
        // The view was laid out for the on-screen pane: fit it to the target.
        if (reference_px && reference_px->x > 0 && reference_px->y > 0) {
          view.zoom = static_cast<float>(view.zoom * std::min(w / reference_px->x, h / reference_px->y));
        }
        viewport::paint_model_space(painter, *doc, view, {{0, 0}, {w, h}}, theme::Rgba8::clear());
      }
    }
    ImDrawList* lists[] = {&list};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = list.VtxBuffer.Size;
    data.TotalIdxCount = list.IdxBuffer.Size;
    data.DisplayPos = ImVec2(0, 0);
    data.DisplaySize = ImVec2(w, h);
    data.FramebufferScale = ImVec2(1, 1);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
  }};
}

}  // namespace orvo::ui::app
