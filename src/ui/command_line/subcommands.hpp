#pragma once
// Point-input subcommands typed while a drawing command waits for a point: object-snap overrides
// ("END", "MID" ...), FROM, M2P, the figure words (C, CL, U, F ...), typed angles, lengths and
// polyline widths, and the command's own options.

#include <orvo/ui/command_line/command_event.hpp>
#include <orvo/ui/command_line/drawing_options.hpp>

#include <optional>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

// True when a drawing command that takes points is active and no typed-value mode is pending.
bool is_point_expected(const CommandLineState& state);

// Snaps, figure words, typed-value modes, then the command's option values and keywords. Handled
// means the line was answered (a prompt or an error) with nothing to queue; NotMine lets the line
// go on to the point and number readers.
StepResult route_subcommand(CommandLineState& state, std::string_view text);

// The event to queue, or none. May push history lines and change the pending block either way.
std::optional<CommandEvent> handle_subcommand(CommandLineState& state, std::string_view text);

}  // namespace orvo::ui::command_line
