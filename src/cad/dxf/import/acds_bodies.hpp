#pragma once
// DXF files of release 2013 and later keep the binary ACIS bodies of solids and surfaces apart
// from their records, in the ACDSDATA section: one record per body, naming its entity by handle.
// The bodies are given back to the entities that lack one, so that a save does not write them
// empty.

#include <orvo/core/document/document.hpp>

#include <tarsk/types/point.hpp>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dxf::import {

// The ACIS bodies of an ACDSDATA section's text, by the handle of their entity. Records without
// a body or with a damaged hexadecimal line are left out.
std::unordered_map<tarsk::Handle, std::vector<std::uint8_t>> read_acds_bodies(std::string_view section);

// Gives each solid, region, body and surface of the drawing and of its blocks that has no ACIS
// data of its own the body the section holds for its handle; returns how many were given one.
std::uint64_t attach_acds_bodies(std::string_view section, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
