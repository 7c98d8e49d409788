#pragma once
// The named tables of a DWG drawing that the bridged drawing does not carry: user coordinate
// systems, named views, multiline styles and table styles, read straight from their records.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstddef>

namespace orvo::cad::dwg {

// Every UCS record with a name, added to (or replacing by name) the document's UCS table.
// Returns how many arrived.
std::size_t import_ucs_definitions(const brenk::DwgDocument& dwg, core::document::Document& doc);

// Every VIEW record with a name and a height above 0, added to (or replacing by name) the
// document's named views; the twist becomes degrees. Returns how many arrived.
std::size_t import_named_views(const brenk::DwgDocument& dwg, core::document::Document& doc);

// The multiline styles, keyed by their upper-cased name (a later record wins): description,
// elements (offset and colour, linetype by layer), angles in degrees, fill colour and handle.
// They replace the document's table only when the drawing names at least one.
std::size_t import_mline_styles(const brenk::DwgDocument& dwg, core::document::Document& doc);

// The table styles, keyed by their exact name (a later record wins). A style the document holds
// already is updated, any other starts from a new style's values; the cell styles of newer files,
// then the row styles of older ones, give text heights, colours, alignments, margin and border.
std::size_t import_table_styles(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
