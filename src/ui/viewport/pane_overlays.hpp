#pragma once
// The active pane's paint with its interactive overlays: the viewport's navigation, grip and
// extension records are handed to the paint pass, and what the overlays chose is taken back into
// the viewport (previous views, visual style, pending command, zoom-extents request). What only
// the application can do is returned.

#include <orvo/ui/viewport/viewport.hpp>

#include <optional>
#include <string>

namespace orvo::ui::viewport {

struct PaneOverlayOutcome {
  paint::ViewportFrameRequests requests;
  std::optional<std::string> set_ucs;  // "World" or a named system
  bool view_changed = false;           // write the view back to the drawing
  bool repaint = false;
  bool pointer_on_control = false;     // the pointer is over a control: no pick this frame
};

double paint_active_pane(Viewport& vp, core::paint::Painter& painter, const paint::PaneScene& scene,
                         const paint::OverlayPointer& pointer, const paint::GripPopupInput& keys,
                         PaneOverlayOutcome& outcome);

}  // namespace orvo::ui::viewport
