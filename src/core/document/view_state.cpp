#include <orvo/core/document/view_state.hpp>

#include <kit/env.hpp>
#include <kit/text/ascii.hpp>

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

}  // namespace orvo::core::document
