#pragma once
// The GUI context handed to the application each frame: ImGui's context and the frame's input
// view. One per shell; main thread only.

#include <orvo/ui/gui/dock.hpp>
#include <orvo/ui/gui/fonts.hpp>
#include <orvo/ui/gui/input.hpp>
#include <orvo/ui/gui/paint_callbacks.hpp>

#include <memory>

struct ImGuiContext;

namespace orvo::ui::gui {

struct Context {
  ImGuiContext* imgui = nullptr;
  Input input;
  float pixels_per_point = 1.0f;
  float zoom_factor = 1.0f;
  bool window_maximized = false;
  std::shared_ptr<const FontTables> font_tables;  // keeps the baked files' bytes alive
  FontSet fonts;
  DockSizes dock;
  FramePaintCallbacks paint_callbacks;  // this frame's GPU paint requests and the renderer's handlers
};

}  // namespace orvo::ui::gui
