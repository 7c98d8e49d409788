#pragma once
// The view record kept by the document (model view) and by each layout, and the default view whose
// orientation comes from the ORVO_VIEW_PRESET environment variable.

#include <kit/vec.hpp>

#include <optional>
#include <string_view>

namespace orvo::core::document {

struct ViewState {
  kit::Vec2 center;
  kit::Vec2f center_f;  // single-precision copy of center
  double azimuth = 0.0;    // radians
  double elevation = 0.0;  // radians
  double plane_height = 0.0;
  kit::Vec3 right{1, 0, 0};
  kit::Vec3 up{0, 1, 0};
  kit::Vec3 view{0, 0, 1};
  double depth = 1000.0;
  float zoom = 5.0f;
  float min_zoom = 0.001f;
  float max_zoom = 10000.0f;
  float twist = 0.0f;

  // Fits the world rectangle into a pane of `width` x `height` pixels with a 5% margin, in plan
  // and rotated views alike (a twisted plan view is fitted as if untwisted). A rectangle without
  // area, or one whose projection has none, leaves the view unchanged.
  void zoom_to_rect(float min_x, float min_y, float max_x, float max_y, float width, float height);

  bool operator==(const ViewState&) const = default;
};

// Preset indexes: top 0, bottom 1, front 2, back 3, left 4, right 5, sw 6, se 7, ne 8, nw 9.
std::optional<int> parse_view_preset(std::string_view text);
// ORVO_VIEW_PRESET parsed once per process.
std::optional<int> view_preset_from_env();

// The default view oriented by `preset` (none: top).
ViewState default_view_for_preset(std::optional<int> preset);
// The default view oriented by the environment's preset.
ViewState default_view();

}  // namespace orvo::core::document
