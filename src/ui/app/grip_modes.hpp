#pragma once
// The hot grip: a grip of the selection clicked without dragging. In Stretch mode the next click
// moves it; Space, Enter in the grip menu or a picked mode switches to Move, Rotate, Scale or
// Mirror, which run that command on the selection with the hot grip as the base point.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <string_view>

namespace orvo::ui::app {

class App;

enum class GripMode : std::uint8_t { Stretch = 0, Move = 1, Rotate = 2, Scale = 3, Mirror = 4 };

struct HotGrip {
  cad::entities::EntityId id{};
  std::size_t index = 0;
  kit::Vec2 at{0, 0};
};

// "Stretch", "Move", "Rotate", "Scale", "Mirror".
std::string_view grip_mode_name(GripMode mode);
// Stretch → Move → Rotate → Scale → Mirror → Stretch.
GripMode next_grip_mode(GripMode mode);

// Switches the hot grip's mode with the notice "** MOVE **" and so on; Move to Mirror start their
// command based at the hot grip, Stretch ends a running one. Nothing without a hot grip.
void set_grip_mode(App& app, GripMode mode);
// The grip menu's rows beside the modes. Copy: copies instead of moving (Stretch and Move run COPY
// from the hot grip; Rotate and Scale switch their Copy option on; Mirror keeps its sources).
// Reference: Rotate or Scale from a reference angle or length. Undo: takes back the last copies,
// else the last step of the drawing. Base Point: the running mode's command asks for a new base.
void grip_copy(App& app);
void grip_reference(App& app);
void grip_undo(App& app);
void grip_base_point(App& app);

// Drops the hot grip (and any command it started).
void end_hot_grip(App& app);
// Once a command the hot grip started has finished, the grip edit is over.
void settle_hot_grip(App& app);

}  // namespace orvo::ui::app
