#pragma once
// The drawing's MATERIAL objects become document materials, and entities keep the name of the
// material their 347 handle points at.

#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <cstdint>
#include <optional>

namespace orvo::cad::dxf::import {

// The document form of one MATERIAL object; none when the material takes its diffuse colour from
// the object it is attached to (faces then keep the entity colour).
std::optional<core::document::Material> material_from_object(const tarsk::DxfObject::Material& m);

// Adds the drawing's materials (a material of the same name is replaced) and sets the material
// name of every document entity whose source names a material other than ByLayer or ByBlock.
// Returns how many entities took a material.
std::uint64_t import_materials(const tarsk::DxfDocument& source, core::document::Document& doc);

}  // namespace orvo::cad::dxf::import
