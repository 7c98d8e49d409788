#include <orvo/cad/dxf/export/frame_variables.hpp>

#include <array>
#include <cstdlib>

namespace orvo::cad::dxf::dxf_export {

std::optional<std::uint8_t> frame_variable_index(std::string_view name) {
  static constexpr std::array<std::string_view, 5> kNames{"IMAGEFRAME", "XCLIPFRAME", "PDFFRAME", "DWFFRAME", "DGNFRAME"};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (name == kNames[i]) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

bool text_trace_enabled() {
  // Read once, by whichever thread asks first.
  static const bool enabled = [] {
    const char* value = std::getenv("ORVO_TEXT_TRACE");
    return value != nullptr && std::string_view(value) == "1";
  }();
  return enabled;
}

}  // namespace orvo::cad::dxf::dxf_export
