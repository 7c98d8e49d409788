#include <orvo/ui/command_line/command_dispatch.hpp>

#include <orvo/ui/command_line/command_line_state.hpp>

#include <algorithm>

namespace orvo::ui::command_line {

std::optional<std::uint16_t> find_command_arm(std::string_view name) {
  if (name.empty() || name.size() > 20) return std::nullopt;
  const auto it = std::lower_bound(kCommandWords.begin(), kCommandWords.end(), name,
                                   [](const CommandWord& w, std::string_view n) { return w.name < n; });
  if (it == kCommandWords.end() || it->name != name) return std::nullopt;
  return it->arm;
}

void dispatch_command(CommandLineState& state, std::string_view name, CommandArgs args) {
  if (name.empty()) return;
  if (const auto arm = find_command_arm(name)) {
    kCommandArms[*arm](state, name, args);
    return;
  }
  state.events.emplace_back(ev::EvalLisp{"(C:" + std::string(name) + ")"});
}

}  // namespace orvo::ui::command_line
