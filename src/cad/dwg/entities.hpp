#pragma once
// DWG entities that the shared entity pass has no conversion for, converted here: multileaders
// straight from the DWG record, subdivision meshes and section planes from the records the
// bridge made of them. They are added after the pass, in drawing order among themselves.
//
//   convert_remaining_entities(dwg, bridged, doc) -> what was added, per the name the entity
//     pass counted it under ("MULTILEADER", "Mesh", "Section")
//
// Only the drawing's own spaces are walked; block contents stay with the block pass.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <tarsk/sections/document.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <map>
#include <string>

namespace orvo::cad::dwg {

std::map<std::string, std::uint64_t> convert_remaining_entities(const brenk::DwgDocument& dwg, const tarsk::DxfDocument& bridged,
                                                                core::document::Document& doc);

// Helices of the drawing's spaces, which the bridge has no record for, converted from their DWG
// records when the library decoded them. Returns how many were added.
std::uint64_t convert_helices(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                              core::document::Document& doc);

// Surfaces of the drawing's spaces that hold modeler data (text or binary), which the bridge has
// no record for: their data is kept and their display wireframe decoded. Returns how many.
std::uint64_t convert_surfaces(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                               core::document::Document& doc);

// Splines the drawing stores by their fit points alone (the DWG form keeps no control points
// for them), in the drawing and in block definitions, get control points interpolated through
// those points; without them the curve has nothing to draw. Returns how many were fitted.
std::uint64_t fit_bare_splines(core::document::Document& doc);

}  // namespace orvo::cad::dwg
