#pragma once
// The header variables of a DWG drawing carried into the bridged drawing's header, which the
// DXF import's header pass then reads: extents, limits, lineweight display, tile mode, linetype
// scale, point display, current colour, insertion base, units, fill mode, text size, fillet
// radius, thickness, and the current layer and text style by name. Each value is taken only
// when it is sound; otherwise the header keeps its default. Without header variables only the
// measurement system is set: to the document's default, a DWG header holding none.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <tarsk/sections/header.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::dwg {

void carry_header_variables(const brenk::DwgDocument& dwg, tarsk::DxfHeader& header);

// The value of a dictionary variable (DICTIONARYVAR) named `name` (ASCII case ignored), trimmed:
// the first dictionary entry of that name decides; none when it names no variable.
std::optional<std::string> dictionary_variable(const brenk::DwgDocument& dwg, std::string_view name);

// The centre-mark variables CENTEREXE (finite, not negative), CENTERLTSCALE (above 1e-9) and
// CENTERMARKEXE ("0" turns it off, anything else on) from the drawing's dictionary variables.
void apply_centre_mark_variables(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
