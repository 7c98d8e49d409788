#include <orvo/core/document/view_state.hpp>

#include <kit/env.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::core::document {

namespace {

struct PresetName {
  std::string_view text;
  int preset;
};

constexpr std::array kPresetNames{
    PresetName{"top", 0},  PresetName{"plan", 0},  PresetName{"bottom", 1}, PresetName{"front", 2},
    PresetName{"back", 3}, PresetName{"left", 4},  PresetName{"right", 5},  PresetName{"sw", 6},
    PresetName{"swiso", 6}, PresetName{"se", 7},   PresetName{"seiso", 7},  PresetName{"ne", 8},
    PresetName{"neiso", 8}, PresetName{"nw", 9},   PresetName{"nwiso", 9},
};

constexpr double kIsoElevation = 0.6154797086703873;  // atan(1 / sqrt(2))

}  // namespace

std::optional<int> parse_view_preset(std::string_view text) {
  const std::string lower = kit::ascii_lower(text);
  for (const PresetName& p : kPresetNames) {
    if (p.text == lower) return p.preset;
  }
  return std::nullopt;
}

std::optional<int> view_preset_from_env() {
  static const std::optional<int> preset = [] {
    const auto value = kit::env::get("ORVO_VIEW_PRESET");
    return value ? parse_view_preset(*value) : std::nullopt;
  }();
  return preset;
}

ViewState default_view_for_preset(std::optional<int> preset) {
  using std::numbers::pi;
  ViewState v;
  double a = -pi / 2, e = pi / 2;
  switch (preset.value_or(0)) {
    case 1: a = -pi / 2; e = -pi / 2; break;
    case 2: a = -pi / 2; e = 0; break;
    case 3: a = pi / 2; e = 0; break;
    case 4: a = pi; e = 0; break;
    case 5: a = 0; e = 0; break;
    case 6: a = -3 * pi / 4; e = kIsoElevation; break;
    case 7: a = -pi / 4; e = kIsoElevation; break;
    case 8: a = pi / 4; e = kIsoElevation; break;
    case 9: a = 3 * pi / 4; e = kIsoElevation; break;
    default: break;  // top
  }
  v.azimuth = a;
  v.elevation = e;
  if (preset.value_or(0) == 0) {
    // The plan view's vectors are exact, not evaluated from the sines.
    v.right = {1, 0, 0};
    v.up = {0, 1, 0};
    v.view = {0, 0, 1};
  } else {
    v.right = {-std::sin(a), std::cos(a), 0};
    v.up = {-std::sin(e) * std::cos(a), -std::sin(e) * std::sin(a), std::cos(e)};
    v.view = {std::cos(e) * std::cos(a), std::cos(e) * std::sin(a), std::sin(e)};
  }
  return v;
}

ViewState default_view() { return default_view_for_preset(view_preset_from_env()); }

namespace {

// The smaller scale; a NaN one gives way to the other.
float fit_zoom(float zx, float zy) {
  if (std::isnan(zx)) return zy;
  if (std::isnan(zy)) return zx;
  return std::min(zx, zy);
}

}  // namespace

void ViewState::zoom_to_rect(float min_x, float min_y, float max_x, float max_y, float width, float height) {
  const bool plan = azimuth == -std::numbers::pi / 2 && elevation == std::numbers::pi / 2;
  float z = 0.0f;
  if (plan) {
    const float dx = max_x - min_x, dy = max_y - min_y;
    if (!(dx > 0.0f) || !(dy > 0.0f)) return;
    z = fit_zoom(width / dx * 0.95f, height / dy * 0.95f);
  } else {
    if (!(double(max_x) - min_x > 0.0) || !(double(max_y) - min_y > 0.0)) return;
    kit::Vec2 r{right.x, right.y}, u{up.x, up.y};
    if (twist != 0.0f) {
      const double t = twist, c = std::cos(t), s = std::sin(t);
      const kit::Vec2 r2 = r * c - u * s, u2 = u * c + r * s;
      r = r2;
      u = u2;
    }
    double a_lo = INFINITY, a_hi = -INFINITY, b_lo = INFINITY, b_hi = -INFINITY;
    for (const kit::Vec2 p : {kit::Vec2{min_x, min_y}, kit::Vec2{max_x, min_y}, kit::Vec2{min_x, max_y},
                              kit::Vec2{max_x, max_y}}) {
      const double a = r.dot(p), b = u.dot(p);
      if (!std::isnan(a)) a_lo = std::min(a_lo, a), a_hi = std::max(a_hi, a);
      if (!std::isnan(b)) b_lo = std::min(b_lo, b), b_hi = std::max(b_hi, b);
    }
    const float ea = static_cast<float>(a_hi - a_lo), eb = static_cast<float>(b_hi - b_lo);
    if (!(ea > 0.0f) || !(eb > 0.0f)) return;
    z = fit_zoom(width / ea * 0.95f, height / eb * 0.95f);
    plane_height = 0.0;
  }
  zoom = std::clamp(z, min_zoom, max_zoom);
  center = {(double(min_x) + double(max_x)) / 2.0, (double(min_y) + double(max_y)) / 2.0};
  center_f = {static_cast<float>(center.x), static_cast<float>(center.y)};
}

}  // namespace orvo::core::document
