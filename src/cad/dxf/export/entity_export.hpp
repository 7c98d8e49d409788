#pragma once
// One document entity to one DXF-library record: the inverse of the import's per-kind
// conversion for the kinds a drawing is mostly made of.
//
// Kinds without a record form here give no record; the caller counts them by type name so a save
// can say what the file lacks. Records keep the handle their entity kept from its source file
// (0 otherwise: the writer hands out fresh handles).

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/entity_properties.hpp>

#include <tarsk/entities/entity.hpp>
#include <tarsk/types/xdata.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {
class Image;
class MLine;
}  // namespace orvo::cad::entities

namespace orvo::cad::dxf::dxf_export {

// A handle kept from the source file: hexadecimal digits with one optional leading "+", within
// 64 bits and not 0; none otherwise.
std::optional<tarsk::Handle> kept_handle(std::string_view text);

// The entity's extended data as records carry it; values whose kind does not fit their group
// code are left out.
tarsk::XData xdata_of(const std::vector<entities::XDataGroup>& groups);

// An image placed by its vectors; `definition` is the handle of its IMAGEDEF object (0: none).
tarsk::DxfEntityBox image_record(const entities::Image& image, tarsk::Handle definition);

// A multiline with the directions and element parameters the file stores explicitly;
// `style` is the handle of its MLINESTYLE object.
tarsk::DxfEntityBox mline_record(const entities::MLine& m, tarsk::Handle style);

// The common header of a record from an entity's properties (layer, colour, linetype, weight,
// visibility, space, transparency, thickness, extrusion, kept handle and extended data).
tarsk::EntityCommon common_from_properties(const entities::EntityProperties& props);

// The record of `e`, or none when its kind has no record form here (kinds that travel as tagged
// carriers included).
std::optional<tarsk::DxfEntityBox> export_entity(const entities::Entity& e);

// Every record `e` is written as: its own record, or the records of its tagged carriers. Empty
// when nothing can be written.
std::vector<tarsk::DxfEntityBox> export_entity_records(const entities::Entity& e);

}  // namespace orvo::cad::dxf::dxf_export
