#include <orvo/ui/app/gui/app_update.hpp>

#include <kit/diag.hpp>
#include <kit/log.hpp>

#include <imgui.h>

#include <system_error>

namespace orvo::ui::app {
namespace {
constexpr std::string_view kLogTarget = "Talvern";
}

gui::Creator make_app_creator(std::optional<std::string> first_argument) {
  return [arg = std::move(first_argument)](gui::CreationContext& cc) -> std::unique_ptr<gui::AppHooks> {
    auto app = std::make_unique<App>(AppInit{cc.storage, cc.gpu != nullptr});
    // Copies made with COPYCLIP and CUTCLIP also reach other programs, as a text summary.
    app->handlers.put_system_clipboard = [](const std::string& text) { ImGui::SetClipboardText(text.c_str()); };
    auto tables = std::make_shared<gui::FontTables>(gui::configure_font_tables(gui::font_folders(), app->startup_messages));
    gui::register_font_metrics(*tables, cc.gpu != nullptr);
    cc.gui.fonts.bake(*ImGui::GetIO().Fonts, *tables, cc.gui.pixels_per_point);
    gui::publish_gui_font_tables(tables);
    cc.gui.fonts.baked_generation = gui::gui_font_tables_generation();
    cc.gui.font_tables = std::move(tables);
    if (cc.gpu != nullptr) {
      const gui::GpuInfoText& a = cc.gpu->adapter();
      KIT_LOG_INFO(kLogTarget, "[GPU] backend={} adapter=\"{}\" type={} driver=\"{}\" {}", a.backend, a.name,
                   a.device_type, a.driver, a.driver_info);
    }
    if (arg) {
      std::error_code ec;
      const std::filesystem::path path(*arg);
      if (!std::filesystem::exists(path, ec) || ec) {
        const std::string text = "File not found: " + *arg;
        KIT_LOG_ERROR(kLogTarget, "{}", text);
        kit::diag::write_line(text);
      } else {
        KIT_LOG_INFO(kLogTarget, "Opening file from command line: {}", *arg);
        app->loads.open_in_background(path);
      }
    }
    return std::make_unique<AppShell>(std::move(app));
  };
}

}  // namespace orvo::ui::app
