#include <orvo/ui/app/gpu/run_app.hpp>

#include <orvo/platform/shell/run_native.hpp>
#include <orvo/ui/app/gui/app_update.hpp>

namespace orvo::ui::app {

kit::Result<void, std::string> run_application(gui::WindowOptions options, std::optional<std::string> first_argument) {
  return platform::shell::run_native("Talvern", std::move(options), make_app_creator(std::move(first_argument)));
}

}  // namespace orvo::ui::app
