#include <orvo/ui/command_line/action_macros.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

namespace orvo::ui::command_line {

std::optional<SavedMacro> ActionMacroStore::finish_recording(std::string_view name) {
  std::optional<std::vector<std::string>> taken = std::move(recording);
  recording.reset();
  if (!taken || taken->empty()) return std::nullopt;
  const std::string_view trimmed = kit::utf8::trim(name);
  std::string final_name =
      trimmed.empty() ? "ActMacro" + kit::disp(macros.size() + 1) : std::string(trimmed);
  for (ActionMacro& m : macros) {
    if (kit::iequals_ascii(m.name, final_name)) {
      m.name = final_name;
      m.commands = *taken;
      return SavedMacro{std::move(final_name), std::move(*taken)};
    }
  }
  macros.push_back(ActionMacro{final_name, *taken});
  return SavedMacro{std::move(final_name), std::move(*taken)};
}

std::optional<std::vector<std::string>> ActionMacroStore::find(std::string_view name) const {
  for (const ActionMacro& m : macros) {
    if (kit::iequals_ascii(m.name, name)) return m.commands;
  }
  return std::nullopt;
}

std::vector<std::string> ActionMacroStore::names() const {
  std::vector<std::string> out;
  out.reserve(macros.size());
  for (const ActionMacro& m : macros) out.push_back(m.name);
  return out;
}

}  // namespace orvo::ui::command_line
