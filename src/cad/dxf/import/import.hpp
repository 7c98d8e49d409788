#pragma once
// Opening a DXF file as a new document: the import driver and its performance log.
//
//   import_dxf(path, options) -> ImportedDrawing | DxfImportError
//
// Reads the file (binary or text, decoded from its code page), parses it (text: the library's
// threaded parse beside the prescan, on two threads; recover mode: the lenient reader), then
// converts linetypes, layers, styles, header variables, tables, layouts, blocks (in parallel) and
// entities into a new Document, refreshes it, places it and picks the initial view. A file that
// cannot be opened, read or parsed gives TarskError with the library's message; a file that reads
// but yields nothing at all (no section, no table, no entity) is refused the same way rather than
// returned as an empty drawing. Entities and block contents that could not be converted are
// counted, per kind, in the result: a partial import never looks like a complete one.

#include <orvo/cad/dxf/import/entities.hpp>
#include <orvo/cad/dxf/import/import_error.hpp>
#include <orvo/cad/dxf/import/prescan.hpp>
#include <orvo/cad/dxf/import/view.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/reader/error.hpp>
#include <tarsk/sections/document.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::dxf::import {

// How much of the import may run on several threads; Auto follows the sizes of the drawing.
// Sequential and Parallel give the same document.
enum class ImportThreading : std::uint8_t { Auto, Sequential, Parallel };

struct DxfImportOptions {
  std::optional<std::filesystem::path> base_directory;  // replaced by the file's parent folder
  std::uint64_t max_entities = 0;                        // 0: no bound
  std::optional<std::set<std::string>> layer_filter;     // upper-cased layer names
  bool skip_failed_entities = true;
  bool recover = false;  // read with the lenient reader; no snapshot lookup or store
  ImportThreading threading = ImportThreading::Auto;
};

struct RecoverReport {
  std::vector<std::string> warnings;
  std::uint64_t skipped = 0;
  std::uint64_t failed = 0;
  std::uint64_t section_errors = 0;
  std::uint64_t skipped_entities = 0;
};

struct ImportedDrawing {
  core::document::Document document;
  std::optional<VportView> initial_view{};
  std::vector<std::string> missing_shx_fonts{};
  std::optional<RecoverReport> recover_report{};
  std::optional<tarsk::DxfDocument> source_dxf{};
  std::uint64_t load_ms = 0;
  std::uint64_t unsupported_count = 0;
  std::uint64_t unreadable_count = 0;
  std::uint8_t source_format = 255;
  // What did not arrive: the reader's warnings (damaged entities it skipped, with their lines),
  // the entities pass's counts per kind, and the block contents dropped per kind.
  std::vector<std::string> read_warnings{};
  EntityImportStats entity_stats{};
  std::map<std::string, std::uint64_t> dropped_block_entities{};

  // True when anything of the file was skipped, dropped or failed.
  bool incomplete() const;
};

[[nodiscard]] kit::Result<ImportedDrawing, DxfImportError> import_dxf(std::string_view path, DxfImportOptions options);

// Reads one DXF file into the library's document: the binary reader for a binary file, else the
// text decoded from its code page and the library's threaded text entry.
[[nodiscard]] tarsk::DxfResult<tarsk::DxfDocument> read_dxf_file(const std::filesystem::path& path);

// A "[PERF]" line: always to standard error, and appended to "talvern_perf.log" when
// ORVO_PERF_LOG is exactly "1" (read once per process).
void perf_log(std::string_view line);
bool perf_log_enabled();

// The document name of a path: its file stem ("site.old" for site.old.dxf, ".dxf" for .dxf), or
// "Untitled" when it has no name or the stem is not valid UTF-8.
std::string document_name_for(std::string_view path);

// The prescan of the raw text for dynamic-block data. Not built yet: gives five empty maps and
// writes its timing line.
DxfPrescan timed_prescan(std::string_view text);

}  // namespace orvo::cad::dxf::import
