#pragma once
// Runs Talvern in the native shell: the main window, then the application until it closes.

#include <orvo/ui/gui/shell_api.hpp>

#include <kit/result.hpp>

#include <optional>
#include <string>

namespace orvo::ui::app {

// `first_argument`: the drawing named on the command line, if any. Errors are the shell's texts.
[[nodiscard]] kit::Result<void, std::string> run_application(gui::WindowOptions options,
                                                             std::optional<std::string> first_argument);

}  // namespace orvo::ui::app
