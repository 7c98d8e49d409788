#pragma once
// The command dispatcher: one typed command word (ASCII letters already upper-cased by the caller,
// aliases already applied) and the words after it start one command. The word is matched exactly
// against the generated word table (no abbreviation, no prefix); an unknown word, or one longer
// than 20 bytes, is queued as the LISP call "(C:<word>)". Looking a word up allocates nothing.

#include <orvo/ui/command_line/gen/command_words.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

void dispatch_command(CommandLineState& state, std::string_view name, CommandArgs args);

// The arm of a command word, or none.
std::optional<std::uint16_t> find_command_arm(std::string_view name);

// The visual style index of a style name ("2dwireframe", "x-ray" ...), or none.
std::optional<std::uint8_t> parse_visual_style_name(std::string_view text);

}  // namespace orvo::ui::command_line
