#include <orvo/ui/app/handlers/save_format.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::ui::app::handlers {

namespace {

struct FormatRow {
  std::string_view label;
  std::string_view extension;
};

constexpr std::array<FormatRow, 19> kRows{{
    {"AutoCAD 2018 Drawing (*.dwg)", "dwg"}, {"AutoCAD 2013 Drawing (*.dwg)", "dwg"},
    {"AutoCAD 2010 Drawing (*.dwg)", "dwg"}, {"AutoCAD 2007 Drawing (*.dwg)", "dwg"},
    {"AutoCAD 2004 Drawing (*.dwg)", "dwg"}, {"AutoCAD 2000 Drawing (*.dwg)", "dwg"},
    {"AutoCAD R14 Drawing (*.dwg)", "dwg"},  {"Drawing Standards (*.dws)", "dws"},
    {"Drawing Template (*.dwt)", "dwt"},     {"AutoCAD 2018 DXF (*.dxf)", "dxf"},
    {"AutoCAD 2013 DXF (*.dxf)", "dxf"},     {"AutoCAD 2010 DXF (*.dxf)", "dxf"},
    {"AutoCAD 2007 DXF (*.dxf)", "dxf"},     {"AutoCAD 2004 DXF (*.dxf)", "dxf"},
    {"AutoCAD 2000 DXF (*.dxf)", "dxf"},     {"AutoCAD R14 DXF (*.dxf)", "dxf"},
    {"AutoCAD R13 DXF (*.dxf)", "dxf"},      {"AutoCAD R12 DXF (*.dxf)", "dxf"},
    {"AutoCAD R10 DXF (*.dxf)", "dxf"},
}};

}  // namespace

std::string_view save_format_label(SaveFormat f) { return kRows[static_cast<std::size_t>(f)].label; }

std::string_view save_format_extension(SaveFormat f) { return kRows[static_cast<std::size_t>(f)].extension; }

bool is_dwg_family(SaveFormat f) { return static_cast<std::uint8_t>(f) <= static_cast<std::uint8_t>(SaveFormat::DwgTemplate); }

std::optional<SaveFormat> save_as_format_by_label(std::string_view label) {
  for (SaveFormat f : kSaveAsFormats) {
    if (save_format_label(f) == label) return f;
  }
  return std::nullopt;
}

tarsk::DxfVersion dxf_version_of(SaveFormat f) {
  switch (f) {
    case SaveFormat::DxfR2013: return tarsk::DxfVersion::R2013;
    case SaveFormat::DxfR2010: return tarsk::DxfVersion::R2010;
    case SaveFormat::DxfR2007: return tarsk::DxfVersion::R2007;
    case SaveFormat::DxfR2004: return tarsk::DxfVersion::R2004;
    case SaveFormat::DxfR2000: return tarsk::DxfVersion::R2000;
    case SaveFormat::DxfR14: return tarsk::DxfVersion::R14;
    case SaveFormat::DxfR13: return tarsk::DxfVersion::R13;
    case SaveFormat::DxfR12: return tarsk::DxfVersion::R12;
    case SaveFormat::DxfR10: return tarsk::DxfVersion::R10;
    default: return tarsk::DxfVersion::R2018;
  }
}

std::optional<std::string> file_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  std::string ext = name.substr(dot + 1);
  if (!kit::utf8::is_valid(ext)) return std::nullopt;
  return ext;
}

}  // namespace orvo::ui::app::handlers
