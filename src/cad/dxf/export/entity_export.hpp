#pragma once
// One document entity to one DXF-library record: the inverse of the import's per-kind
// conversion for the kinds a drawing is mostly made of.
//
// Kinds without a record form here give no record; the caller counts them by type name so a save
// can say what the file lacks. Records get handle 0: the writer hands out fresh handles.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/entity_properties.hpp>

#include <tarsk/entities/entity.hpp>

#include <optional>

namespace orvo::cad::dxf::dxf_export {

// The common header of a record from an entity's properties (layer, colour, linetype, weight,
// visibility, space, transparency, thickness, extrusion).
tarsk::EntityCommon common_from_properties(const entities::EntityProperties& props);

// The record of `e`, or none when its kind has no record form here.
std::optional<tarsk::DxfEntityBox> export_entity(const entities::Entity& e);

}  // namespace orvo::cad::dxf::dxf_export
