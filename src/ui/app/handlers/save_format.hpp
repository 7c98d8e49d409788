#pragma once
// The file types a drawing can be saved as: label, extension and family of each SaveFormat, the
// Save As list, and the DXF writer's version for the DXF family.

#include <orvo/ui/command_line/command_event_types.hpp>

#include <tarsk/sections/header.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app::handlers {

using command_line::SaveFormat;

// "AutoCAD 2018 DXF (*.dxf)" and the like.
std::string_view save_format_label(SaveFormat f);
// "dwg", "dws", "dwt" or "dxf".
std::string_view save_format_extension(SaveFormat f);
bool is_dwg_family(SaveFormat f);

// What Save As offers, in its order: every format but DXF R14, R13 and R10.
inline constexpr std::array<SaveFormat, 16> kSaveAsFormats{
    SaveFormat::DwgR2018, SaveFormat::DwgR2013, SaveFormat::DwgR2010, SaveFormat::DwgR2007, SaveFormat::DwgR2004,
    SaveFormat::DwgR2000, SaveFormat::DwgR14, SaveFormat::DwgStandards, SaveFormat::DwgTemplate,
    SaveFormat::DxfR2018, SaveFormat::DxfR2013, SaveFormat::DxfR2010, SaveFormat::DxfR2007, SaveFormat::DxfR2004,
    SaveFormat::DxfR2000, SaveFormat::DxfR12};

// The Save As format whose label is exactly `label` (case and length), else none.
std::optional<SaveFormat> save_as_format_by_label(std::string_view label);

// The writer's version of a DXF-family format; R2018 for the DWG family.
tarsk::DxfVersion dxf_version_of(SaveFormat f);

// The extension of a path's file name, as typed: none when the name is empty or "..", has no
// '.', has its only '.' first, or is not valid UTF-8.
std::optional<std::string> file_extension(const std::filesystem::path& path);

}  // namespace orvo::ui::app::handlers
