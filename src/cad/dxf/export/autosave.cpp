#include <orvo/cad/dxf/export/autosave.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <system_error>

namespace orvo::cad::dxf::dxf_export {

namespace fs = std::filesystem;

bool AutosaveClock::advance(double frame_seconds, double interval_seconds) {
  if (frame_seconds > 0.0) elapsed += frame_seconds;
  if (elapsed < interval_seconds) return false;
  elapsed = 0.0;
  return true;
}

std::string autosave_file_name(const fs::path& current_file, std::int64_t unix_seconds) {
  std::string stem = current_file.stem().string();
  if (stem.empty() || !kit::utf8::is_valid(stem)) stem = "untitled";
  return stem + "_" + std::to_string(unix_seconds) + ".dxf";
}

kit::Result<std::optional<fs::path>, DxfSaveError> autosave_dxf(const core::document::Document& doc,
                                                                const std::optional<fs::path>& current_file,
                                                                std::string_view configured_autosave_dir,
                                                                std::int64_t unix_seconds) {
  if (!current_file) return std::optional<fs::path>{};
  const fs::path folder = autosave_folder(configured_autosave_dir);
  std::error_code ec;
  fs::create_directories(folder, ec);  // a failure shows up as the save's own error
  const fs::path target = folder / autosave_file_name(*current_file, unix_seconds);
  DxfSaveOptions options;
  options.configured_autosave_dir = std::string(configured_autosave_dir);
  auto saved = save_dxf(doc, target, tarsk::DxfVersion::R2018, options);
  if (!saved) return tl::make_unexpected(saved.error());
  KIT_LOG_INFO("orvo::ui::app", "Autosave triggered.");
  return std::optional<fs::path>{target};
}

std::optional<kit::Result<std::optional<fs::path>, DxfSaveError>> autosave_on_frame(
    AutosaveClock& clock, const AutosaveFrame& frame, const core::document::Document& doc,
    const std::optional<fs::path>& current_file) {
  if (!frame.enabled || !clock.advance(frame.frame_seconds, frame.interval_seconds)) return std::nullopt;
  return autosave_dxf(doc, current_file, frame.configured_autosave_dir, frame.unix_seconds);
}

}  // namespace orvo::cad::dxf::dxf_export
