#pragma once
// The LAYOUT objects of a DWG drawing in the form the DXF import's layout pass reads, added to
// the bridged drawing (the bridge carries no objects). Each layout names its paper-space block
// by the block record's handle, which the bridged record is given, so the entities of layouts
// other than the current one find their layout.

#include <brenk/document.hpp>

#include <tarsk/sections/document.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <string>

namespace orvo::cad::dwg {

// Returns the number of layouts added.
std::uint64_t add_layout_objects(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                                 tarsk::DxfDocument& bridged);

}  // namespace orvo::cad::dwg
