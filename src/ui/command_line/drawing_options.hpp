#pragma once
// The options of the running drawing command typed at its prompt ("2P", "TTR", "CHAMFER" ...) and
// the values those options then ask for (rectangle distances, ellipse rotation, TTR radius).
// Each step takes the trimmed, upper-cased line.

#include <orvo/ui/command_line/command_event.hpp>

#include <optional>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

struct StepResult {
  enum class Kind : std::uint8_t { Event, Handled, NotMine };
  Kind kind = Kind::NotMine;
  std::optional<CommandEvent> event;

  template <class E>
  static StepResult queued(E e) { return {Kind::Event, CommandEvent(std::move(e))}; }
  static StepResult handled() { return {Kind::Handled, std::nullopt}; }
  static StepResult not_mine() { return {}; }
};

// An option keyword of `command`: its prompt, the pending fields it opens and its event. A keyword
// that only switches a typed-value mode (LINE Angle, Length, FROM) is Handled; no match is NotMine.
StepResult drawing_option_keyword(CommandLineState& state, std::string_view u, std::string_view command);

// The answer to an open RECTANGLE value prompt; NotMine when none is open.
StepResult rectangle_value_step(CommandLineState& state, std::string_view u);

// The ELLIPSE rotation about the major axis, in degrees (only while that prompt is open).
StepResult ellipse_rotation_step(CommandLineState& state, std::string_view u);

// The radius of a tangent-tangent-radius circle (only at that prompt).
StepResult ttr_radius_step(CommandLineState& state, std::string_view u);

}  // namespace orvo::ui::command_line
