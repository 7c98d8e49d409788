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

#include <cstdint>
#include <map>
#include <string>

namespace orvo::cad::dwg {

std::map<std::string, std::uint64_t> convert_remaining_entities(const brenk::DwgDocument& dwg, const tarsk::DxfDocument& bridged,
                                                                core::document::Document& doc);

}  // namespace orvo::cad::dwg
