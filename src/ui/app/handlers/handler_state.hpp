#pragma once
// What the command handlers carry between events: the drawing input record shared by the draw
// modes and the undo history of each open drawing.

#include <orvo/core/undo/undo_manager.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

namespace orvo::ui::app::handlers {

struct HandlerState {
  viewport::input::DrawState draw;
  core::undo::UndoStacks undo;
  bool polygon_sides_given = false;
  std::uint8_t donut_step = 0;  // 0 inside diameter, 1 outside diameter, 2 placing
};

}  // namespace orvo::ui::app::handlers
