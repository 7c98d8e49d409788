#pragma once
// The header variables of a DWG drawing carried into the bridged drawing's header, which the
// DXF import's header pass then reads: extents, limits, lineweight display, tile mode, linetype
// scale, point display, current colour, insertion base, units, fill mode, text size, fillet
// radius, thickness, and the current layer and text style by name. Each value is taken only
// when it is sound; otherwise the header keeps its default. Nothing happens when the library
// could not read the header variables.

#include <brenk/document.hpp>

#include <tarsk/sections/header.hpp>

namespace orvo::cad::dwg {

void carry_header_variables(const brenk::DwgDocument& dwg, tarsk::DxfHeader& header);

}  // namespace orvo::cad::dwg
