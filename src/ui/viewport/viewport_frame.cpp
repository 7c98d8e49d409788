#include <orvo/ui/viewport/viewport_frame.hpp>

#include <kit/stopwatch.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport {
namespace {

bool inside(RectF r, kit::Vec2f p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

float length(kit::Vec2f v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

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
  if (in.pointer) {
    vp.cursor_world = screen_to_world(vp.view, in.rect, *in.pointer);
    vp.cursor_inside = inside(in.rect, *in.pointer);
  } else {
    vp.cursor_inside = false;
  }
  ++vp.frame_counter;

  if (!vp.pointer_blocked) {
    // Primary-button edges; a click is a release near its press.
    const bool down = in.primary_down;
    if (down && !vp.primary_was_down && vp.cursor_inside && in.hovered) {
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
      zoom_at(vp.view, in.rect, *in.pointer, std::pow(1.2f, steps));
    }
    if (in.middle_down && (in.hovered || vp.cursor_inside)) {
      const double z = std::max<double>(vp.view.zoom, 1e-9);
      vp.view.center = {vp.view.center.x - in.pointer_delta.x / z, vp.view.center.y + in.pointer_delta.y / z};
      vp.view.center_f = {static_cast<float>(vp.view.center.x), static_cast<float>(vp.view.center.y)};
    }
    if (in.secondary_clicked && vp.cursor_inside && in.pointer) result.context_menu_at = *in.pointer;
    if (in.pointer) vp.cursor_world = screen_to_world(vp.view, in.rect, *in.pointer);
  }

  result.cursor = {static_cast<float>(vp.cursor_world.x), static_cast<float>(vp.cursor_world.y)};
  result.zoom = vp.view.zoom;
  vp.last_frame_ms = watch.elapsed_ms();
  if (has_document) {
    auto guard = docs.write();
    if (auto* doc = guard->active_document()) doc->view = vp.view;
  }
  return result;
}

}  // namespace orvo::ui::viewport
