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
};

}  // namespace orvo::ui::app::handlers
