#pragma once
// The file commands: OPEN, SAVE (QSAVE), SAVEAS and the saves they end in. Reading is left to the
// background open; writing DXF goes through the DXF save, which replaces the target only once the
// whole new file is written.

#include <orvo/ui/app/handlers/save_format.hpp>

#include <filesystem>
#include <optional>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// What Save As captured when its dialog opened.
struct SaveAsRequest {
  SaveFormat current_format = SaveFormat::DxfR2018;
  bool binary = false;
};

void open_drawing_dialog(App& app);
// DXFIN: a drawing of any readable kind opened into a new tab.
void import_drawing_dialog(App& app);
// DXFOUT: a copy of the active drawing as DXF of the given version (R2018 when none); binary
// once asked for stays on. The drawing's own file does not change.
void handle_dxfout(App& app, std::optional<SaveFormat> format, bool binary);
void handle_dwgconvert(App& app, std::optional<SaveFormat> format);
void handle_save(App& app);
void handle_save_as(App& app);

// Save As completion: the format from the chosen filter, else from the path's extension (a path
// without a known one gets the current format's extension), then the save.
void save_as_to_path(App& app, const SaveAsRequest& request, std::filesystem::path path,
                     std::optional<std::size_t> filter);

// Writes the active drawing as DXF; true when the file was written. Reports on the command line.
bool save_document_dxf(App& app, const std::filesystem::path& path, SaveFormat format, bool binary,
                       bool replace_other_format = false);
// There is no DWG writer: reports the failure and writes nothing.
bool save_document_dwg(App& app, const std::filesystem::path& path, SaveFormat format);

}  // namespace orvo::ui::app::handlers
