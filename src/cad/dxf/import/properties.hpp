#pragma once
// Common properties of a document entity made from a DXF-library entity, and the process-wide
// copy of the drawing's LTYPE records that custom dash patterns come from.

#include <orvo/cad/entities/entity_properties.hpp>

#include <tarsk/entities/entity.hpp>
#include <tarsk/sections/document.hpp>

#include <span>
#include <string_view>
#include <vector>

namespace orvo::cad::dxf::import {

// The properties of `e` from its common header; custom dashes are looked up in `linetypes`
// (may be empty: then only the standard names are recognised). OCS fields stay unset.
entities::EntityProperties properties_from_common(const tarsk::DxfEntity& e,
                                                  std::span<const tarsk::DxfLinetype> linetypes);
// As above with the installed process-wide LTYPE records (read under the table's read lock).
entities::EntityProperties convert_entity_properties(const tarsk::DxfEntity& e);

// Replaces the process-wide LTYPE records with copies of `source`'s, in table order.
void install_linetype_table(const tarsk::DxfDocument& source);
// A copy of the installed records (one read lock), for loops that convert many entities.
std::vector<tarsk::DxfLinetype> installed_linetypes();

// The pattern of a standard linetype name (Unicode upper-cased); unknown names give Continuous.
entities::LinePattern linetype_pattern_from_name(std::string_view name);
// The pattern of an entity's linetype name, custom records first.
entities::LinePattern linetype_pattern_of(std::string_view name, std::span<const tarsk::DxfLinetype> linetypes);

// Upper-case hexadecimal without leading zeros ("0" for 0).
std::string handle_text(tarsk::Handle handle);
// Document form of one extended-data block list.
std::vector<entities::XDataGroup> convert_xdata(const tarsk::XData& xdata);

}  // namespace orvo::cad::dxf::import
