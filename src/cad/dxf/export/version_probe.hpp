#pragma once
// A quick look at a drawing file's release before it is opened, so that the user can be warned
// about a DWG release the reader does not support while the load itself runs in the background.
//
//   sniff_drawing_version(path) -> DrawingVersionProbe, or none when the release is not found
//
// DWG-family files (.dwg, .dwt, .dws) are read for their six-byte version code; every other file
// for the "$ACADVER" value of an ASCII DXF header within its first 8192 bytes. Any problem (no
// file, short file, no version, unknown code, binary DXF) gives none: the load reports its own
// failures.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::dxf::dxf_export {

struct DrawingVersionProbe {
  std::string label;          // "AutoCAD 2018 DWG", "AutoCAD 2000 DXF"
  std::string_view release;   // "R12", "2018", ...
  bool dwg = false;
  bool supported = true;      // DWG: whether the reader supports the release; DXF: always
};

// Release name of a six-character version code ("AC1032" -> "2018"); case matters.
std::optional<std::string_view> dwg_release_name(std::string_view code);
// Whether the DWG reader supports the release of the code (R13 onward).
bool is_supported_dwg_release(std::string_view code);

std::optional<DrawingVersionProbe> sniff_drawing_version(const std::filesystem::path& path);

}  // namespace orvo::cad::dxf::dxf_export
