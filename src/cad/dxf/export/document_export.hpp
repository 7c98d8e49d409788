#pragma once
// A whole document to a new DXF-library document: header basics, linetypes, layers, text styles,
// block definitions and the entities of model and paper space.
//
// Entities and block contents of kinds that have no record form yet are left out and counted by
// type name, so a save can tell the user what the file lacks rather than look complete.

#include <orvo/cad/dxf/export/tables_export.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvo::cad::dxf::dxf_export {

struct ExportedDxf {
  tarsk::DxfDocument document;
  std::uint64_t entities = 0;                          // top-level entities written
  std::map<std::string, std::uint64_t> left_out;       // entity type name -> entities not written
  std::map<std::string, std::uint64_t> block_left_out; // the same for block contents
  // Entities written in the form of another kind: a proxy shown by its graphics is written as
  // the polyline it is drawn as. Type name -> count.
  std::map<std::string, std::uint64_t> written_as_polyline;
};

// `active`: the view written as the "*ACTIVE" viewport (none keeps the library's default).
// `version`: the release the file is written as; from 2013 on, binary solid and surface bodies
// go to the ACDSDATA section instead of their records.
[[nodiscard]] ExportedDxf export_dxf_document(const core::document::Document& doc,
                                             const std::optional<ActiveView>& active = std::nullopt,
                                             std::optional<tarsk::DxfVersion> version = std::nullopt);

// A block record that has no live entity form (dimension, solid, trace, attribute definition),
// written from the record itself; none for the others.
[[nodiscard]] std::optional<tarsk::DxfEntityBox> block_record_entity(std::string_view block_name,
                                                                     const core::document::BlockEntity& record);

// The drawing's tables written over a parsed source file's: header settings, layers (colour,
// flags, linetype, weight), text styles, dimension styles, UCSs and views. Records the source
// already has keep their handles and spelling; new ones are added. Nothing is removed.
void reauthor_tables(const core::document::Document& doc, tarsk::DxfDocument& source);

}  // namespace orvo::cad::dxf::dxf_export
