#include <orvo/ui/viewport/viewport_frame.hpp>

#include <kit/env.hpp>
#include <kit/stopwatch.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport {
namespace {

bool inside(RectF r, kit::Vec2f p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

float length(kit::Vec2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

RectF active_rect(const Viewport& vp, RectF area) {
  if (vp.panes.empty() || vp.active_pane >= vp.panes.size()) return area;
  return pane_screen_rect(vp.panes[vp.active_pane], area);
}

void apply_pane_environment(Viewport& vp, kit::RwLock<core::document::OpenDocuments>& docs, RectF area) {
  vp.pane_env_done = true;
  const auto config = kit::env::get("ORVO_PANE_CONFIG");
  if (!config) return;
  const auto code = parse_viewport_configuration(*config);
  if (!code) return;
  apply_viewport_configuration(vp, *code);
  if (!kit::env::is_exactly("ORVO_PANE_SETUP3D", "1")) return;
  std::optional<RectF> extents;
  {
    const auto guard = docs.read();
    if (const auto* doc = guard->active_document()) {
      const kit::Vec2 lo = doc->settings.extmin, hi = doc->settings.extmax;
      if (lo.x <= hi.x && lo.y <= hi.y) {
        extents = RectF{{static_cast<float>(lo.x), static_cast<float>(lo.y)}, {static_cast<float>(hi.x), static_cast<float>(hi.y)}};
      }
    }
  }
  setup_panes_3d(vp, extents, area.max - area.min);
}

void zoom_at(core::document::ViewState& view, RectF area, kit::Vec2f at, float factor) {
  const kit::Vec2 before = screen_to_world(view, area, at);
  view.zoom = std::clamp(view.zoom * factor, view.min_zoom, view.max_zoom);
  const kit::Vec2 after = screen_to_world(view, area, at);
  view.center = {view.center.x + (before.x - after.x), view.center.y + (before.y - after.y)};
  view.center_f = {static_cast<float>(view.center.x), static_cast<float>(view.center.y)};
}

ViewportFrameResult viewport_frame(Viewport& vp, const ViewportInput& in, kit::RwLock<core::document::OpenDocuments>& docs) {
  const kit::Stopwatch watch;
  ViewportFrameResult result;
  bool has_document = false;
  {
    auto guard = docs.write();
    if (const auto* doc = guard->active_document()) {
      vp.view = doc->view;
      has_document = true;
    }
  }
  vp.rect = in.rect;
  if (!vp.pane_env_done) apply_pane_environment(vp, docs, in.rect);

  // A drawing area that moved (a panel opened or closed) keeps the drawing still on screen.
  const kit::Vec2f centre{(in.rect.min.x + in.rect.max.x) * 0.5f, (in.rect.min.y + in.rect.max.y) * 0.5f};
  if (vp.last_centre) {
    const kit::Vec2f moved = centre - *vp.last_centre;
    if (std::fabs(moved.x) > 0.5f || std::fabs(moved.y) > 0.5f) {
      const double z = std::max<double>(vp.view.zoom, 1e-9);
      vp.view.center = {vp.view.center.x + moved.x / z, vp.view.center.y - moved.y / z};
      vp.view.center_f = {static_cast<float>(vp.view.center.x), static_cast<float>(vp.view.center.y)};
    }
  }
  vp.last_centre = centre;

  vp.pointer_screen = in.pointer;
  vp.pointer_over_area = in.hovered;
  bool pane_switched = false;
  if (!vp.panes.empty() && in.pointer && !vp.pointer_blocked) {
    const bool press = in.primary_down && !vp.primary_was_down;
    if (press || in.wheel != 0.0f) {
      for (std::size_t i = 0; i < vp.panes.size(); ++i) {
        if (!inside(pane_screen_rect(vp.panes[i], in.rect), *in.pointer)) continue;
        if (i != vp.active_pane) {
          if (vp.active_pane < vp.panes.size()) vp.panes[vp.active_pane].view = vp.view;
          vp.active_pane = i;
          vp.view = vp.panes[i].view;
          pane_switched = press;
        }
        break;
      }
    }
  }
  const RectF active = active_rect(vp, in.rect);
  if (in.pointer) {
    vp.cursor_world = screen_to_world(vp.view, active, *in.pointer);
    vp.cursor_inside = inside(active, *in.pointer);
  } else {
    vp.cursor_inside = false;
  }
  ++vp.frame_counter;
  if (pane_switched) vp.primary_was_down = in.primary_down;

  if (!vp.pointer_blocked && !pane_switched) {
    // Primary-button edges; a click is a release near its press.
    const bool down = in.primary_down;
    // A press on a corner control or while a grip popup is open belongs to that overlay.
    const bool overlay_owns = vp.pointer_on_control || (vp.grips.hover && vp.grips.hover->popup_open);
    if (down && !vp.primary_was_down && vp.cursor_inside && in.hovered && !overlay_owns) {
      result.primary_pressed = true;
      vp.press_at = in.pointer;
    }
    if (!down && vp.primary_was_down) {
      if (vp.cursor_inside || !vp.press_at) result.primary_released = true;
      if (vp.press_at && in.pointer && length(*in.pointer - *vp.press_at) <= vp.click_tolerance_px) result.click = true;
      vp.press_at.reset();
    }
    vp.primary_was_down = down;
    if (!in.keys_claimed) {
      result.escape_pressed = in.escape && !vp.esc_enter_claimed;
      result.delete_pressed = in.del || in.backspace;
    }
    // Default navigation.
    if (in.hovered && in.pointer && in.wheel != 0.0f) {
      const float steps = in.reverse_zoom ? -in.wheel : in.wheel;
      zoom_at(vp.view, active, *in.pointer, std::pow(1.2f, steps));
    }
    if (in.middle_down && (in.hovered || vp.cursor_inside)) {
      const double z = std::max<double>(vp.view.zoom, 1e-9);
      vp.view.center = {vp.view.center.x - in.pointer_delta.x / z, vp.view.center.y + in.pointer_delta.y / z};
      vp.view.center_f = {static_cast<float>(vp.view.center.x), static_cast<float>(vp.view.center.y)};
    }
    if (in.secondary_clicked && vp.cursor_inside && in.pointer) result.context_menu_at = *in.pointer;
    if (in.pointer) vp.cursor_world = screen_to_world(vp.view, active, *in.pointer);
  }
  if (!vp.panes.empty() && vp.active_pane < vp.panes.size()) vp.panes[vp.active_pane].view = vp.view;

  result.cursor = {static_cast<float>(vp.cursor_world.x), static_cast<float>(vp.cursor_world.y)};
  result.zoom = vp.view.zoom;
  vp.last_frame_ms = watch.elapsed_ms();
  // The entity under the pointer, picked again when the pointer or the view moves; nothing is
  // hovered while a command runs, while panning, or with the pointer off the pane or under
  // another window.
  const bool can_hover = in.pointer && vp.cursor_inside && in.hovered && !vp.pointer_blocked && !vp.esc_enter_claimed &&
                         !in.middle_down;
  bool probe = false;
  if (!can_hover) {
    vp.hover_probe.reset();
    vp.hovered_entity.reset();
  } else if (vp.hover_probe != in.pointer) {
    vp.hover_probe = in.pointer;
    probe = true;
  }
  if (has_document) {
    auto guard = docs.write();
    if (auto* doc = guard->active_document()) {
      probe = probe || (can_hover && !(doc->view == vp.view));
      doc->view = vp.view;
      if (probe) {
        const double tol = vp.pick_aperture / std::max<double>(vp.view.zoom, 1e-12);
        const auto hits = doc->pick_entities({vp.cursor_world.x, vp.cursor_world.y}, tol, !doc->layout().is_model);
        vp.hovered_entity = hits.empty() ? std::nullopt : std::optional{hits.front()};
      }
    }
  }
  return result;
}

}  // namespace orvo::ui::viewport
