#pragma once
// Named groups of a DXF file (GROUP objects under the ACAD_GROUP dictionary) as the drawing's
// groups of model-space entities.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>

namespace orvo::cad::dxf::import {

// Each group with a name and at least one member the drawing holds; members are found by their
// handles. Returns the number of groups added.
std::uint64_t import_groups(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
