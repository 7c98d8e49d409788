#pragma once
// Opening a DWG drawing (.dwg, .dws, .dwt) as a new document.
//
//   import_dwg_document(path) -> ImportedDwgDrawing | DxfImportError
//
// The file is read and parsed by the DWG library; the library's own bridge turns the parsed
// drawing into a DXF-library document, and the DXF import's passes (linetypes, layers, styles,
// header, tables, layouts, blocks, entities, placement, views) carry it into the Document, so a
// drawing arrives the same way whichever of the two formats it was saved in. What the bridge
// cannot express is completed from the DWG records themselves: header variables, layouts,
// binary solids, the kept-whole leaders, multilines, OLE frames and tables (read back into their
// records), entities of classes without a decoder (drawn by their stored proxy graphics),
// multileaders, helices, surfaces, meshes and section planes, fit-point splines, multi-column
// texts, field codes and expression-field table cells, UCS definitions, named views, multiline
// and table styles, named groups, the SORTENTSTABLE draw order, centre-mark variables and the grid.
//
// Errors: IoError when the file cannot be read; TarskError with the library's message when the
// header or the drawing cannot be parsed, or when the parse found no drawing at all. A drawing
// that parses only in part opens with what was read, and the result says what was not
// (incomplete()): records the library could not decode, entities without a form in the document
// yet, entities whose conversion failed, and block contents that were dropped.

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/dxf/import/import_error.hpp>

#include <brenk/document.hpp>
#include <brenk/version.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad::dwg {

// The label of solids, regions and bodies that arrived without their modeler data.
inline constexpr std::string_view kAcisWithoutData = "ACIS without data";

struct ImportedDwgDrawing {
  // The document with everything the DXF passes report (initial view, entity counts per kind,
  // dropped block contents). Its read_warnings hold one line per record the library could not decode.
  dxf::import::ImportedDrawing drawing;
  // The parsed drawing, kept for a save in its own version; it also holds the file's bytes.
  std::optional<brenk::DwgDocument> dwg_source{};
  std::uint64_t elapsed_ms = 0;
  std::uint64_t skipped = 0;  // entities not converted: no document kind yet
  std::uint64_t failed = 0;   // entities whose conversion failed
  std::uint8_t source_dwg_version = 255;
  // Records the library could not decode; it kept their bytes, but nothing of them is drawn.
  std::uint64_t decode_failures = 0;
  // Records of the object map of no known type (damaged bytes); whatever they were is not read.
  std::uint64_t unrecognised_records = 0;
  // Entities of the drawing that did not reach the document whole, per label ("ACIS": solids
  // not carried; kAcisWithoutData: solids that arrived empty, the drawing holding no data for them;
  // "OTHER": helices, surfaces, fields; "UNSUPPORTED": raw records).
  std::vector<std::pair<std::string, std::uint64_t>> not_carried{};

  // True when anything of the file was not read, not carried or not converted.
  bool incomplete() const;
};

// The code a saved drawing's version is remembered by: R2018 0, R2013 1, R2010 2, R2007 3,
// R2004 4, R2000 5, R14 and R13 6.
std::uint8_t source_version_code(brenk::DwgVersion version);

// True for the extensions a DWG drawing is saved with ("dwg", "dws", "dwt"; any ASCII case).
bool is_dwg_extension(std::string_view extension);

// `threading`: Sequential keeps the block and entity passes on the calling thread; Auto and
// Parallel let them use the pool. Every road gives the same document.
[[nodiscard]] kit::Result<ImportedDwgDrawing, dxf::import::DxfImportError> import_dwg_document(
    std::string_view path, dxf::import::ImportThreading threading = dxf::import::ImportThreading::Auto);

}  // namespace orvo::cad::dwg
