#pragma once
// Timed copies of the active drawing into the autosave folder.
//
// The frame loop feeds AutosaveClock its frame times; when the clock fires and the drawing has a
// file, autosave_dxf writes "<stem>_<unix seconds>.dxf" (R2018, ASCII) into the autosave folder.
// The drawing's own file and its modified flag are never touched, and no ".bak" is made there.

#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::dxf::dxf_export {

struct AutosaveClock {
  double elapsed = 0.0;  // seconds of frame time since the last autosave

  // Adds a frame's time; true (and the count starts again) once the interval is reached.
  bool advance(double frame_seconds, double interval_seconds);
};

// "<stem>_<unix seconds>.dxf"; the stem is "untitled" when the path has none or it is not valid
// UTF-8.
std::string autosave_file_name(const std::filesystem::path& current_file, std::int64_t unix_seconds);

// Writes the copy; gives the path written. Untitled drawings (no current file) are not autosaved:
// none comes back.
[[nodiscard]] kit::Result<std::optional<std::filesystem::path>, DxfSaveError> autosave_dxf(
    const core::document::Document& doc, const std::optional<std::filesystem::path>& current_file,
    std::string_view configured_autosave_dir, std::int64_t unix_seconds);

// The per-frame step: adds the frame's time when autosave is on and, once the interval is
// reached, writes the copy. None when nothing ran this frame; else the copy's outcome (an
// untitled drawing gives an empty path). The drawing's modified flag is left as it is.
struct AutosaveFrame {
  bool enabled = true;
  double frame_seconds = 0.0;
  double interval_seconds = 300.0;
  std::string_view configured_autosave_dir;
  std::int64_t unix_seconds = 0;
};
[[nodiscard]] std::optional<kit::Result<std::optional<std::filesystem::path>, DxfSaveError>> autosave_on_frame(
    AutosaveClock& clock, const AutosaveFrame& frame, const core::document::Document& doc,
    const std::optional<std::filesystem::path>& current_file);

}  // namespace orvo::cad::dxf::dxf_export
