#pragma once
// DWG to DXF: a DwgDocument as read from a file becomes a new DxfDocument (cross-save as DXF).
//
// What goes in: the document the reader filled (read only). What comes back: the DXF document
// with the layers, linetypes, text and dimension styles, registered applications, block
// definitions, underlay definitions, a few header variables and every entity that has a DXF
// form, plus the count per label of the entities that have none ("ACIS" for binary or empty
// solids, "OTHER" for helices, surfaces and fields, "UNSUPPORTED" for records kept raw, including
// underlays whose fields do not read). It never fails. Entity handles are
// kept; table records take fresh handles. Kinds the DXF library has no record for (splines,
// leaders, multilines, OLE2 frames, multileaders, tables, SAT solids, and images, whose
// definition is not carried) are carried as its kept-whole records with their DXF group codes.

#include <brenk/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brenk::dxf_import {

struct DwgToDxfResult {
  tarsk::DxfDocument document;
  std::vector<std::pair<std::string, std::uint64_t>> skipped;  // (label, count), labels ascending
  kit::HashMap<std::uint64_t, std::string> block_names;        // block record -> DXF block name
};

[[nodiscard]] DwgToDxfResult dwg_to_dxf(const DwgDocument& dwg);

// What the entity conversion reads besides the entity itself, built once by dwg_to_dxf.
struct DwgToDxfContext {
  const DwgDocument& document;
  kit::HashMap<std::uint64_t, std::vector<const entities::DwgEntity*>> attribute_groups;  // insert -> ATTRIBs
  kit::HashMap<std::uint64_t, std::vector<const entities::DwgEntity*>> vertex_groups;     // polyline -> VERTEXes
  kit::HashMap<std::uint64_t, std::string> block_names;       // block record -> DXF block name
  kit::HashMap<std::uint64_t, std::uint64_t> reactor_map;     // hatch boundary object -> hatch
};

// One entity in DXF form, or nullptr when it has none.
[[nodiscard]] tarsk::DxfEntityBox convert_dwg_entity(const DwgToDxfContext& context, const entities::DwgEntity& entity);

// The name a handle carries in the drawing (table records, registered applications), or nullopt.
[[nodiscard]] std::optional<std::string> dwg_name_of_handle(const DwgDocument& document, std::uint64_t handle);

// The DXF common properties (layer, linetype, colour, space, extended data) of an entity header.
[[nodiscard]] tarsk::EntityCommon dxf_common_of(const DwgDocument& document, const entities::DwgEntityHeader& header);

// The lines of a text split at each line feed, without the line feeds.
[[nodiscard]] std::vector<std::string> split_lines(std::string_view text);

}  // namespace brenk::dxf_import
