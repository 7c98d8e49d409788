#pragma once
// The grips of one selected entity, drawn after it: squares pixel-snapped to whole pixels (kind 6
// a triangle), oriented bars at polyline segment midpoints, and the text grip cross of a
// dimension; coloured cold, hover or hot.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>

namespace orvo::ui::app::renderers {

enum class GripState : std::uint8_t { Cold = 0, Hover = 1, Hot = 2 };

struct GripPalette {
  Rgba8 cold_stroke{16, 50, 105, 255}, cold_fill{33, 96, 196, 255};
  Rgba8 hover_stroke{255, 136, 0, 255}, hover_fill{114, 162, 226, 255};
  Rgba8 hot_stroke{122, 28, 28, 255}, hot_fill{204, 51, 51, 255};
  Rgba8 triangle_stroke{255, 180, 0, 255}, triangle_fill{255, 220, 100, 255};
  Rgba8 linear_stroke{0, 200, 100, 255}, linear_fill{100, 255, 150, 255};
  Rgba8 xy_stroke{200, 100, 255, 255}, xy_fill{230, 180, 255, 255};
  Rgba8 flip_stroke{0, 200, 200, 255}, flip_fill{150, 240, 240, 255};
  Rgba8 rotation_stroke{255, 165, 0, 255}, rotation_fill{255, 220, 150, 255};
  static GripPalette for_tone(bool dark);
};

struct GripPaneInput {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  float grip_size = 5.0f;  // half size, pixels
  bool dark = true;
  std::optional<std::pair<cad::entities::EntityId, std::size_t>> hovered;  // entity and grip index
  std::optional<std::pair<cad::entities::EntityId, std::size_t>> dragged;
  kit::Vec2 drag_point;  // the pointer while dragging, drawing units
  std::optional<kit::Vec2f> pointer;  // pane pixels
};

void paint_grip(Painter& painter, float x, float y, std::uint8_t kind, const GripPalette& palette, GripState state, float s);
void paint_cross_diamond_grip(Painter& painter, kit::Vec2f at, bool hovered, const GripPalette& palette);

void draw_entity_grips(Painter& painter, const cad::entities::Entity& e, const GripPaneInput& input);

// Where a spline's fit/control-vertex mode toggle is drawn (and hit): 3.2 grip sizes right of its
// first fit point (fit mode) or first control point; none without points.
std::optional<kit::Vec2f> spline_toggle_grip_position(const GripPaneInput& input, const cad::entities::Entity& spline);

// The spline toggle's grip index in hover records.
inline constexpr std::size_t kSplineToggleGrip = static_cast<std::size_t>(-1);

}  // namespace orvo::ui::app::renderers
