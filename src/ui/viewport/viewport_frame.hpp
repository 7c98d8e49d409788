#pragma once
// One frame of the drawing area: the active document's view is read, the pointer becomes a
// world cursor, the primary-button edges, keys and default navigation (wheel zoom about the
// pointer, middle-button pan) are read, and the view is written back to the document. The GUI
// side fills ViewportInput from its own input; nothing here touches the GUI toolkit.

#include <orvo/core/document/open_documents.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <kit/vec.hpp>

#include <optional>

namespace orvo::ui::viewport {

struct ViewportInput {
  RectF rect;                          // the drawing area, points
  std::optional<kit::Vec2f> pointer;   // none: the pointer is not over the window
  bool primary_down = false;
  bool secondary_clicked = false;
  bool middle_down = false;
  kit::Vec2f pointer_delta{0, 0};
  float wheel = 0.0f;                  // lines; positive zooms in
  bool hovered = false;                // the area is the hovered item (no window above it)
  bool escape = false;
  bool del = false;
  bool backspace = false;
  bool keys_claimed = false;           // a widget or a command owns the keyboard
  bool reverse_zoom = false;
};

struct ViewportFrameResult {
  std::optional<kit::Vec2> picked_point;
  std::optional<kit::Vec2f> context_menu_at;
  bool escape_pressed = false;
  bool delete_pressed = false;
  bool primary_pressed = false;
  bool primary_released = false;
  bool click = false;
  kit::Vec2f cursor{0, 0};
  float zoom = 0.0f;
};

ViewportFrameResult viewport_frame(Viewport& vp, const ViewportInput& in, kit::RwLock<core::document::OpenDocuments>& docs);

// The active pane's screen rectangle, or the whole area without panes.
RectF active_rect(const Viewport& vp, RectF area);

// Once per process: ORVO_PANE_CONFIG tiles the area, and ORVO_PANE_SETUP3D = "1" then gives the
// panes their standard views fitted to the drawing's extents.
void apply_pane_environment(Viewport& vp, kit::RwLock<core::document::OpenDocuments>& docs, RectF area);

// Zooms `view` by `factor` keeping the world point under `at` (screen) fixed.
void zoom_at(core::document::ViewState& view, RectF area, kit::Vec2f at, float factor);

}  // namespace orvo::ui::viewport
