#include <orvo/ui/viewport/pane_overlays.hpp>

namespace orvo::ui::viewport {

double paint_active_pane(Viewport& vp, core::paint::Painter& painter, const paint::PaneScene& scene,
                         const paint::OverlayPointer& pointer, const paint::GripPopupInput& keys,
                         PaneOverlayOutcome& outcome) {
  const core::document::ViewState before = vp.view;
  paint::PaneLive live;
  live.view = &vp.view;
  live.navigation = &vp.navigation;
  live.grips = &vp.grips;
  live.extension = &vp.extension;
  live.pointer = pointer;
  live.popup_input = keys;
  const double tier2_ms = paint::paint_pane(painter, scene, live);

  if (live.previous_view) {
    vp.previous_views.push_back(*live.previous_view);
    while (vp.previous_views.size() > kPreviousViewLimit) vp.previous_views.pop_front();
  }
  if (live.visual_style) vp.current_visual_style = *live.visual_style;
  if (live.pending_command) vp.pending_command = std::move(live.pending_command);
  vp.zoom_extents_requested = vp.zoom_extents_requested || live.zoom_extents;
  outcome.requests = std::move(live.requests);
  outcome.set_ucs = std::move(live.set_ucs);
  outcome.view_changed = !(vp.view == before);
  outcome.repaint = live.repaint || outcome.view_changed;
  outcome.pointer_on_control = live.pointer_on_control;
  return tier2_ms;
}

}  // namespace orvo::ui::viewport
