// Program entry: logging, the running-application locks, the main window's description, then
// the shell runs the application until the window closes.

#include <orvo/platform/app_mutex.hpp>
#include <orvo/ui/app/gpu/run_app.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>

#include <optional>
#include <string>

int main(int argc, char** argv) {
  kit::log::init_from_env();
  KIT_LOG_INFO("Talvern", "Starting Orvo v0.1.0");
  orvo::platform::publish_running_app_mutexes();

  orvo::ui::gui::WindowOptions options;
  options.msaa_samples = kit::env::is_exactly("ORVO_MSAA", "1") ? 1 : 4;

  std::optional<std::string> first_argument;
  if (argc >= 2 && argv[1] != nullptr) first_argument = std::string(argv[1]);

  auto result = orvo::ui::app::run_application(std::move(options), std::move(first_argument));
  if (!result) {
    kit::diag::write_line("Error: " + result.error());
    return 1;
  }
  return 0;
}
