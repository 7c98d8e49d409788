#pragma once
// The drawing's summary as the "DWGPROPS" extension record of the named-object dictionary.

#include <orvo/core/document/drawing_summary.hpp>

#include <tarsk/sections/objects.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

// The record's pairs: the cookie, title, subject, author, comments, keywords, the hyperlink base
// and up to ten custom properties as "name=value" (codes 300 to 309). Empty for an empty summary.
std::vector<tarsk::RawPair> dwgprops_pairs(const core::document::DrawingSummary& summary);

// A value with its control characters in caret form ("^J" a line break, "^ " a caret): a DXF
// value is one line.
std::string caret_encoded(std::string_view text);

}  // namespace orvo::cad::dxf::dxf_export
