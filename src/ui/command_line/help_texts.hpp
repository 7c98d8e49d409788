#pragma once
// The help listings of "?" / "HELP" (the command vocabulary, 50 lines) and "HELP LISP" (30 lines),
// written to the history as notice lines, empty lines included.

#include <span>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

std::span<const std::string_view> command_help_lines();
std::span<const std::string_view> lisp_help_lines();
void show_command_help(CommandLineState& state);
void show_lisp_help(CommandLineState& state);

}  // namespace orvo::ui::command_line
