#include <orvo/ui/viewport/input/navigation.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {

using core::document::ViewState;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kElevationLimit = 1.5533430342749535;  // 89 degrees

void refresh_f32(ViewState& v) { v.center_f = {static_cast<float>(v.center.x), static_cast<float>(v.center.y)}; }

void rebuild_basis(ViewState& v) {
  if (is_plan_view(v)) {
    v.right = {1, 0, 0};
    v.up = {0, 1, 0};
    v.view = {0, 0, 1};
    return;
  }
  const double a = v.azimuth, e = v.elevation;
  v.right = {-std::sin(a), std::cos(a), 0};
  v.up = {-std::sin(e) * std::cos(a), -std::sin(e) * std::sin(a), std::cos(e)};
  v.view = {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
}

}  // namespace

std::optional<float> wheel_zoom_factor(std::span<const WheelEvent> events, bool reverse_zoom, bool proportional) {
  float s = 0.0f;
  for (const WheelEvent& e : events) s += e.unit == WheelUnit::Points ? e.dy / 50.0f : e.dy;
  if (reverse_zoom) s = -s;
  if (s == 0.0f) return std::nullopt;
  if (proportional) return std::pow(1.6154208f, s);
  return s > 0.0f ? 1.2649111f : 0.7905694f;
}

bool is_plan_view(const ViewState& v) { return v.azimuth == -kPi / 2.0 && v.elevation == kPi / 2.0; }

kit::Vec2 screen_to_world(const ViewState& v, kit::Vec2f screen, kit::Vec2f pane_centre) {
  const double z = static_cast<double>(v.zoom);
  double dx = (static_cast<double>(screen.x) - pane_centre.x) / z;
  double dy = -(static_cast<double>(screen.y) - pane_centre.y) / z;
  if (is_plan_view(v)) {
    if (v.twist != 0.0f) {
      const double c = std::cos(-static_cast<double>(v.twist)), s = std::sin(-static_cast<double>(v.twist));
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      dx = rx;
      dy = ry;
    }
    return {v.center.x + dx, v.center.y + dy};
  }
  if (v.twist != 0.0f) {
    const double c = std::cos(-static_cast<double>(v.twist)), s = std::sin(-static_cast<double>(v.twist));
    const double rx = dx * c - dy * s, ry = dx * s + dy * c;
    dx = rx;
    dy = ry;
  }
  return {v.center.x + dx * v.right.x + dy * v.up.x, v.center.y + dx * v.right.y + dy * v.up.y};
}

kit::Vec2f world_to_screen(const ViewState& v, kit::Vec2 world, kit::Vec2f pane_centre) {
  double dx = world.x - v.center.x, dy = world.y - v.center.y;
  if (is_plan_view(v)) {
    if (v.twist != 0.0f) {
      const double c = std::cos(static_cast<double>(v.twist)), s = std::sin(static_cast<double>(v.twist));
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      dx = rx;
      dy = ry;
    }
  } else {
    const double ez = v.plane_height;
    const kit::Vec3 d{dx, dy, -ez};
    const double sx = d.x * v.right.x + d.y * v.right.y + d.z * v.right.z;
    const double sy = d.x * v.up.x + d.y * v.up.y + d.z * v.up.z;
    dx = sx;
    dy = sy;
    // The twist turns a 3D view on screen as it turns a plan view (the GPU matrix does the same).
    if (v.twist != 0.0f) {
      const double c = std::cos(static_cast<double>(v.twist)), s = std::sin(static_cast<double>(v.twist));
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      dx = rx;
      dy = ry;
    }
  }
  const double z = static_cast<double>(v.zoom);
  return {static_cast<float>(dx * z + pane_centre.x), static_cast<float>(pane_centre.y - dy * z)};
}

void zoom_about(ViewState& v, kit::Vec2f screen, kit::Vec2f pane_centre, float factor) {
  const float new_zoom = std::clamp(v.zoom * factor, v.min_zoom, v.max_zoom);
  if (is_plan_view(v)) {
    const kit::Vec2 w0 = screen_to_world(v, screen, pane_centre);
    v.zoom = new_zoom;
    const kit::Vec2 w1 = screen_to_world(v, screen, pane_centre);
    v.center = v.center + (w0 - w1);
    refresh_f32(v);
    return;
  }
  const double w = 1.0 / static_cast<double>(v.zoom) - 1.0 / static_cast<double>(new_zoom);
  const double ox = (static_cast<double>(screen.x) - pane_centre.x) * w;
  const double oy = -(static_cast<double>(screen.y) - pane_centre.y) * w;
  kit::Vec3 right = v.right, up = v.up;
  if (v.twist != 0.0f) {
    const double c = std::cos(static_cast<double>(v.twist)), s = std::sin(static_cast<double>(v.twist));
    right = v.right * c - v.up * s;
    up = v.up * c + v.right * s;
  }
  v.center.x += ox * right.x + oy * up.x;
  v.center.y += ox * right.y + oy * up.y;
  v.zoom = new_zoom;
  refresh_f32(v);
}

void orbit(ViewState& v, float dx, float dy) {
  double az = v.azimuth + 0.005 * static_cast<double>(dx);
  if (!std::isfinite(az)) az = -kPi / 2.0;
  double el = v.elevation - 0.005 * static_cast<double>(dy);
  el = std::isnan(el) ? kPi / 2.0 : std::clamp(el, -kElevationLimit, kElevationLimit);
  if (az <= -kPi || az > kPi) {
    az = std::fmod(az, 2.0 * kPi);
    if (az < 0.0) az += 2.0 * kPi;
    if (az > kPi) az -= 2.0 * kPi;
  }
  v.azimuth = az;
  v.elevation = el;
  rebuild_basis(v);
}

void pan_by_pixels(ViewState& v, kit::Vec2f delta) {
  const double z = std::max(static_cast<double>(v.zoom), 1e-12);
  double dx = -static_cast<double>(delta.x) / z, dy = static_cast<double>(delta.y) / z;
  if (is_plan_view(v)) {
    if (v.twist != 0.0f) {
      const double c = std::cos(-static_cast<double>(v.twist)), s = std::sin(-static_cast<double>(v.twist));
      const double rx = dx * c - dy * s, ry = dx * s + dy * c;
      dx = rx;
      dy = ry;
    }
    v.center.x += dx;
    v.center.y += dy;
  } else {
    v.center.x += dx * v.right.x + dy * v.up.x;
    v.center.y += dx * v.right.y + dy * v.up.y;
  }
  refresh_f32(v);
}

NavigationResult wheel_and_drag_navigation(ViewState& v, const NavigationInput& in) {
  NavigationResult out;
  if (in.pointer_over) {
    if (const std::optional<float> factor = wheel_zoom_factor(in.wheel, in.reverse_zoom, in.proportional_wheel)) {
      zoom_about(v, in.cursor_screen, in.pane_centre, *factor);
    }
  }
  if (in.dragging && in.middle_down) {
    const float scale = in.layer_scale > 0.0f ? in.layer_scale : 1.0f;
    const kit::Vec2f d{in.pointer_delta.x / scale, in.pointer_delta.y / scale};
    if (in.shift && in.model_space) {
      orbit(v, d.x, d.y);
      out.icon = PointerIcon::Move;
    } else {
      pan_by_pixels(v, d);
      out.icon = PointerIcon::Grabbing;
    }
    out.middle_navigated = true;
  }
  return out;
}

}  // namespace orvo::ui::viewport::input
