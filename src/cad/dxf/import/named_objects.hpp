#pragma once
// The named-object dictionary of a DXF drawing: the root of the OBJECTS section that names the
// drawing's dictionaries and records (ACAD_GROUP, ACAD_TABLESTYLE, DWGPROPS, ...).

#include <tarsk/sections/objects.hpp>

#include <string_view>

namespace orvo::cad::dxf::import {

// The root dictionary, or the section's first dictionary when the root handle names none; nullptr
// when the section holds no dictionary.
const tarsk::DxfObject::Dictionary* named_object_dictionary(const tarsk::ObjectTable& objects);

// The object the named-object dictionary files under exactly `key`; nullptr when none.
const tarsk::DxfObject* named_object(const tarsk::ObjectTable& objects, std::string_view key);

}  // namespace orvo::cad::dxf::import
