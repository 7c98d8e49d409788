#pragma once
// Dimension break gaps (DIMBREAK) kept in the file's BREAKDATA objects: each object names its
// dimension and holds point references whose two points bound one gap.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/objects.hpp>

namespace orvo::cad::dxf::import {

// Gives every dimension named by a BREAKDATA object the gaps of all such objects, in object
// order (its earlier gaps are replaced). A reference whose type is not 2, or that lacks one of
// its four coordinates, adds nothing.
void restore_dimension_breaks(const tarsk::ObjectTable& objects, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
