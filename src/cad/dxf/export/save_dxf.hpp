#pragma once
// Saving a document as a DXF file, and the backup copy made before a save replaces a file.
//
//   save_dxf(document, target, version, options) -> DxfSaveReport | DxfSaveError
//
// The document is exported whole (document_export.hpp), the previous target is copied to its
// ".bak" beside it, and the writer puts the new bytes in "<target>.orvotmp" and renames that over
// the target: a save that fails at any point leaves the previous file as it was.
//
// A save never replaces a file that is not a DXF file unless the caller says so (a drawing opened
// from another format goes through Save As), and never writes a partly opened drawing over the
// file it came from: that would drop everything that was not loaded.

#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/cad/dxf/export/tables_export.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>
#include <tarsk/sections/header.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::dxf::dxf_export {

struct DxfSaveOptions {
  bool binary = false;
  bool create_backup = true;
  bool replace_other_format = false;    // the user confirmed replacing a file of another format
  std::string configured_autosave_dir;  // blank: the default autosave folder
  std::optional<ActiveView> active_view;  // written as the "*ACTIVE" viewport when given
  // The drawing as opened or last saved (the source overload only). Present, the save writes
  // only the changed entities into the source; it is renewed after such a save and dropped when
  // the change cannot travel that way (a table edit, an entity the source cannot match), so
  // later saves take the full export.
  std::optional<ChangeBaseline>* change_baseline = nullptr;
};

enum class DxfSaveRoad : std::uint8_t { Full, PassThrough, Delta };

struct DxfSaveReport {
  std::uint64_t entities = 0;                     // top-level entities written
  std::uint64_t bytes = 0;
  std::optional<std::filesystem::path> backup;    // the ".bak" made, if any
  std::map<std::string, std::uint64_t> left_out;  // entity type name -> not written (no record form)
  std::map<std::string, std::uint64_t> block_left_out;  // the same for block contents
  std::map<std::string, std::uint64_t> written_as_polyline;  // type name -> written as its drawn polyline
  std::map<std::string, std::uint64_t> dropped;   // DXF type name -> the version cannot hold it
  std::map<std::string, std::uint64_t> converted; // DXF type name -> written in an older form
  bool pass_through = false;                      // the parsed source file was written unchanged
  DxfSaveRoad road = DxfSaveRoad::Full;
  std::uint64_t delta_added = 0, delta_removed = 0, delta_modified = 0;  // the delta road's changes
};

enum class DxfSaveErrorKind : std::uint8_t { OtherFormat, PartialDrawing, Write };

struct DxfSaveError {
  DxfSaveErrorKind kind = DxfSaveErrorKind::Write;
  std::string message;
};

// The default autosave folder: the system's temporary folder joined with "talvern_autosave".
std::filesystem::path default_autosave_folder();
// The configured folder trimmed of white space, or the default one when that leaves nothing.
std::filesystem::path autosave_folder(std::string_view configured);
// Whether `path` lies in the default or the configured autosave folder (whole components).
bool is_in_autosave_folder(const std::filesystem::path& path, std::string_view configured);

// The target with its extension replaced by "bak" (added when it has none).
std::filesystem::path backup_path_for(const std::filesystem::path& target);
// Copies an existing plain-file target to its backup path, replacing an older backup. Makes none
// inside an autosave folder, for a ".bak" target, or when the target is absent. A failed copy is
// logged and does not stop the save; the backup's path comes back when one was made.
std::optional<std::filesystem::path> create_backup_copy(const std::filesystem::path& target,
                                                        std::string_view configured_autosave_dir);

// Whether the bytes begin like a DXF file (ASCII: a group code line; binary: the sentinel).
bool looks_like_dxf(std::string_view head);

[[nodiscard]] kit::Result<DxfSaveReport, DxfSaveError> save_dxf(const core::document::Document& doc,
                                                                const std::filesystem::path& target,
                                                                tarsk::DxfVersion version,
                                                                const DxfSaveOptions& options = {});

// As above for a drawing opened from DXF whose parsed file is still at hand: while the document
// has not been changed since it was opened, the parsed file itself is written, so every record the
// program does not model (objects, classes, unknown entities, extended data) survives. With a
// change baseline, the changed entities' records are replaced in the parsed file and the rest
// stays as read (the delta road). Otherwise a changed document takes the full export; `road` in
// the report tells which road was taken. The source is changed in place by the delta road.
[[nodiscard]] kit::Result<DxfSaveReport, DxfSaveError> save_dxf(const core::document::Document& doc,
                                                                tarsk::DxfDocument& source,
                                                                const std::filesystem::path& target,
                                                                tarsk::DxfVersion version,
                                                                const DxfSaveOptions& options = {});

}  // namespace orvo::cad::dxf::dxf_export
