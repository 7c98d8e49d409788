#pragma once
// XCLIP boundaries of block references: the SPATIAL_FILTER object hung on an INSERT's extension
// dictionary (ACAD_FILTER, then SPATIAL) becomes the reference's clip boundary.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>

namespace orvo::cad::dxf::import {

// Sets the clip of every block reference of the drawing whose record names a readable filter;
// returns how many were clipped. A filter that does not read (too few points, a transform that
// is missing) leaves its reference unclipped.
std::uint64_t import_insert_clips(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
