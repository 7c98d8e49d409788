#pragma once
// Display data from ACIS solid-model streams carried by drawing entities (3DSOLID, REGION and
// BODY records, ACDSDATA payloads, ACIS files), and the two text decoders DXF uses for them.
//
// A stream is read into a temporary kernel store, every body is tessellated with the display
// options, and the edges (or, for a body meshed without edge lines, eight iso-lines per curved
// face), triangles, notes and plan bounds are collected; the store is then dropped. Nothing
// fails loudly: every failure is none plus a log line (target orvo::cad::acis_bridge).
//
// acis_solid keeps the store instead: the entity becomes a kernel-backed solid without history,
// its mesh the same display data.

#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/cad/modeling/solid_mesh.hpp>

#include <tarsk/types/point.hpp>

#include <kit/once_cell.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::acis_bridge {

using modeling::SolidMesh;

// Finds and decodes the stream of a DXF-style record: the text lines as SAT ("sat-text"), the
// same lines with the DXF text encoding undone ("sat-text(deciphered)"), then the group 310
// binary chunks ("binary-310"); the first form that gives display data wins.
std::optional<SolidMesh> decode_dxf_acis(std::span<const std::string> acis_data,
                                         std::span<const tarsk::RawPair> raw_modeler_data);

// Reads one SAT or SAB stream; `mode` names its source in notes and log lines.
std::optional<SolidMesh> import_acis_body(std::span<const std::uint8_t> bytes, std::string_view mode);

// The record's stream as a kernel-backed solid (first body its own), or none as for
// decode_dxf_acis.
std::optional<modeling::ModelSolid> acis_solid(std::span<const std::string> acis_data,
                                               std::span<const tarsk::RawPair> raw_modeler_data, entities::EntityId id,
                                               entities::EntityProperties props);

// The display cell of an ACIS-bearing entity: shared by every copy of the entity, filled at
// most once (by whichever thread decodes first) and never cleared.
using DecodedBodyCell = std::shared_ptr<kit::OnceCell<SolidMesh>>;
inline DecodedBodyCell make_decoded_body_cell() { return std::make_shared<kit::OnceCell<SolidMesh>>(); }

// Stores the mesh unless the cell already holds one; the first value stored stays. True when
// this call stored it.
bool set_decoded_body(const DecodedBodyCell& cell, SolidMesh mesh);

// One hexadecimal chunk (white space trimmed; two digits per byte, "+d" also one byte); an
// empty text gives no bytes, an odd length or a bad digit none.
std::optional<std::vector<std::uint8_t>> decode_hex(std::string_view text);

// Undoes the caret notation of DXF strings: "^ " is a caret, "^@" .. "^_" control bytes 0 .. 31.
std::string decode_dxf_acis_text(std::string_view text);

}  // namespace orvo::cad::acis_bridge
