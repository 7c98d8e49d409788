#pragma once
// The style objects of a DXF drawing's OBJECTS section that the document keeps as records:
// multiline styles and table styles.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstddef>

namespace orvo::cad::dxf::import {

// Every MLINESTYLE object with a name, keyed by its upper-cased name (a later one wins), with
// its handle. They replace the document's table only when the drawing holds at least one.
std::size_t import_mline_styles(const tarsk::DxfDocument& source, core::document::Document& doc);

// Every TABLESTYLE object, named by its entry in the ACAD_TABLESTYLE dictionary (its description
// when no entry names it; skipped when both are empty). They replace the document's table only
// when the drawing holds at least one.
std::size_t import_table_styles(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
