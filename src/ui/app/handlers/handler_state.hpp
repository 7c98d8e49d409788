#pragma once
// What the command handlers carry between events: the drawing input record shared by the draw
// modes and the undo history of each open drawing.

#include <orvo/core/undo/undo_manager.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

#include <array>
#include <optional>

namespace orvo::ui::app::handlers {

struct HandlerState {
  viewport::input::DrawState draw;
  core::undo::UndoStacks undo;
  bool polygon_sides_given = false;
  // CIRCLE tangent-tangent-radius: the two tangent points and the objects picked there, if any.
  std::array<std::optional<kit::Vec2>, 2> tangent_points;
  std::array<std::optional<cad::entities::EntityId>, 2> tangent_entities;
  double ellipse_rotation = 0.0;  // radians, ELLIPSE's Rotation answer
  std::uint8_t donut_step = 0;  // 0 inside diameter, 1 outside diameter, 2 placing
};

}  // namespace orvo::ui::app::handlers
