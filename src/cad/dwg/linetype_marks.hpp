#pragma once
// Complex linetypes of a DWG drawing: their dashes and the shapes and texts drawn along them.
// The bridge to the DXF form carries only plain linetypes (a shape file has no name to carry it
// by), so these are read here from the drawing's own records.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>

namespace orvo::cad::dwg {

// For every linetype with a shape or text element: its dashes, pattern, description and marks,
// as the DXF import fills them from a DXF linetype record. Returns the linetypes filled.
std::uint64_t import_complex_linetypes(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
