#pragma once
// The user's command aliases, "aliases.toml" in the per-user configuration folder. Despite the
// extension the file is read line by line, not as TOML: `co = "COPY"`, `l = LINE # comment`.
// Malformed lines are skipped; there are no parse errors.

#include <map>
#include <string>
#include <string_view>

namespace orvo::ui::command_line {

// Upper-case alias -> upper-case command name. Per line: trim; skip empty lines, lines starting
// with "#" and lines without "="; key = text before the first "=", trimmed, upper-cased; value =
// text after it, trimmed, cut at the first "#" and trimmed again, one pair of matching enclosing
// quotes removed, upper-cased; both must be non-empty; a later line for the same key wins.
std::map<std::string, std::string> parse_alias_file(std::string_view text);

}  // namespace orvo::ui::command_line
