#include <orvo/cad/startup_fonts.hpp>

#include <orvo/cad/font_index.hpp>
#include <orvo/cad/font_index_scan.hpp>
#include <orvo/cad/font_metrics_loader.hpp>
#include <orvo/cad/text_layout_context.hpp>
#include <orvo/cad/shx_embedded_fonts.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <kit/log.hpp>

namespace orvo::cad {

std::size_t register_startup_shx_fonts(std::span<const std::filesystem::path> folders) {
  for (const std::filesystem::path& folder : folders) shx::load_font_folder(folder);
  const std::size_t present = shx::register_embedded_fonts();
  KIT_LOG_INFO("orvo::cad::shx", "Embedded core SHX fonts registered ({} of {})", present, shx::embedded_fonts().size());
  return present;
}

void register_startup_fonts(std::span<const StartupFont> fonts, const std::string& proportional_key, bool start_scan) {
  // No SHX folder is configured for the program, so only the embedded fonts are offered here.
  if (!shx::is_font_cached("txt")) register_startup_shx_fonts({});
  bool proportional_loaded = false;
  for (const StartupFont& f : fonts) {
    const std::string name = "ttf_" + f.key;
    if (!text_metrics::load_font(name, f.bytes)) continue;
    font_index::with_state([&](font_index::FontIndexState& s) {
      s.registered_keys.insert(name);
      s.key_paths.insert_or_assign(name, f.path.string());
    });
    if (f.key == proportional_key) proportional_loaded = true;
  }
  if (proportional_loaded) {
    text_metrics::register_font_alias(std::string(text_metrics::kProportionalFont), "ttf_" + proportional_key);
  }
  set_gui_context(make_font_file_layout_context());
  text_metrics::set_metrics_ready();
  if (start_scan) font_index::start_font_index_scan();
}

}  // namespace orvo::cad
