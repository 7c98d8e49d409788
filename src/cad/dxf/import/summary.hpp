#pragma once
// The drawing's summary from a DXF file: the "DWGPROPS" extension record of the named-object
// dictionary (title, subject, author, keywords, comments, hyperlink base, custom properties),
// and the custom properties newer files keep in the header ($CUSTOMPROPERTYTAG and
// $CUSTOMPROPERTY, in pairs).

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

namespace orvo::cad::dxf::import {

// Sets what the file holds of the document's summary; false when it holds none.
bool import_drawing_summary(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
