#pragma once
// Recorded action macros: ACTRECORD starts a recording, every command line is appended, ACTSTOP
// saves it under a name, and playback looks a macro up by name (ASCII letters in any case).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::command_line {

struct ActionMacro {
  std::string name;
  std::vector<std::string> commands;   // in the order typed
};

struct SavedMacro {
  std::string name;
  std::vector<std::string> commands;
};

struct ActionMacroStore {
  std::vector<ActionMacro> macros;                      // creation order
  std::optional<std::vector<std::string>> recording;    // none when not recording

  // Ends the recording. Nothing recorded (or no recording): none, nothing saved. Otherwise saves
  // under the trimmed name, or "ActMacro<n+1>" when it is empty, replacing a macro of the same
  // name (ASCII case-insensitive; the new spelling is kept).
  std::optional<SavedMacro> finish_recording(std::string_view name);
  // A copy of the command lines of the first macro named `name` (ASCII case-insensitive).
  std::optional<std::vector<std::string>> find(std::string_view name) const;
  // The names, in stored order.
  std::vector<std::string> names() const;
};

}  // namespace orvo::ui::command_line
