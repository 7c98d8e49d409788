#pragma once
// The native shell: a GLFW window with an OpenGL 3.3 core context, ImGui's GL3 renderer over our
// own frame target, and the event loop that drives the frame driver until the window closes.

#include <orvo/ui/gui/shell_api.hpp>

#include <kit/result.hpp>

#include <string>
#include <string_view>

namespace orvo::platform::shell {

// Opens the window, runs the creator once the GL context exists, then loops on the main
// thread until a Close command ends it; saves and tears everything down before returning.
// Errors (no display, no GLFW, no 3.3 core context) are display texts for "Error: ...".
[[nodiscard]] kit::Result<void, std::string> run_native(std::string_view app_name, ui::gui::WindowOptions options,
                                                        ui::gui::Creator creator);

}  // namespace orvo::platform::shell
