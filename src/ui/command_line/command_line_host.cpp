#include <orvo/ui/command_line/command_line_host.hpp>

#include <orvo/platform/folders.hpp>

namespace orvo::ui::command_line {

std::filesystem::path CommandLineHost::temp_folder() const { return platform::temp_folder(); }

std::optional<std::filesystem::path> CommandLineHost::alias_file_path() const {
  const std::filesystem::path base = platform::roaming_config_base();
  if (base.empty()) return std::nullopt;
  return base / "orvo" / "aliases.toml";
}

}  // namespace orvo::ui::command_line
