#pragma once
// Point-input subcommands typed while a drawing command waits for a point: object-snap overrides
// ("END", "MID" ...), FROM, M2P, the figure words (C, CL, U, F ...) and typed angles, lengths and
// polyline widths.

#include <orvo/ui/command_line/command_event.hpp>

#include <optional>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

// True when a drawing command that takes points is active and no typed-value mode is pending.
bool is_point_expected(const CommandLineState& state);

// The event to queue, or none. May push history lines and change the pending block either way.
std::optional<CommandEvent> handle_subcommand(CommandLineState& state, std::string_view text);

}  // namespace orvo::ui::command_line
