#pragma once
// Trusted folders for LISP loading (TRUSTEDPATHS): files outside them make the loader ask first.
// Entries are kept in normalised form: the canonical folder path, or the trimmed text when the
// folder cannot be resolved (it may exist later).

#include <orvo/ui/command_line/command_line_host.hpp>

#include <string>
#include <string_view>

namespace orvo::ui::command_line {

std::string normalize_trusted_path(std::string_view text);
// "  <entry>" lines joined by "\n", or "  (empty — every .lsp load asks first)".
std::string list_trusted_paths(const CommandLineHost& host);
// Adds the trimmed folder unless it is empty or an entry has the same normalised form.
void add_trusted_path(CommandLineHost& host, std::string_view folder);
void clear_trusted_paths(CommandLineHost& host);
// Whether `file` lies inside a trusted folder, compared component by component.
bool is_trusted_lisp_path(const CommandLineHost& host, std::string_view file);

}  // namespace orvo::ui::command_line
