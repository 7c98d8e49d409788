#pragma once
// The system variables that show or hide the frames of images, clipped references and underlays,
// and the switch of the diagnostic trace of the text and block-insert renderers.

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvo::cad::dxf::dxf_export {

// 0 "IMAGEFRAME", 1 "XCLIPFRAME", 2 "PDFFRAME", 3 "DWFFRAME", 4 "DGNFRAME"; the name must be
// given exactly, in upper case. None for any other text.
[[nodiscard]] std::optional<std::uint8_t> frame_variable_index(std::string_view name);

// On when the environment variable ORVO_TEXT_TRACE is "1" at the first call; fixed thereafter.
[[nodiscard]] bool text_trace_enabled();

}  // namespace orvo::cad::dxf::dxf_export
