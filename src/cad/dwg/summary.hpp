#pragma once
// The drawing's summary (title, subject, author, keywords, comments, hyperlink base, custom
// properties): from the summary section of R2004 and later drawings, from the "DWGPROPS"
// extension record of the named-object dictionary in older ones.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

namespace orvo::cad::dwg {

// Sets the document's summary when the drawing holds one; false, with the summary unchanged, when not.
bool import_drawing_summary(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
