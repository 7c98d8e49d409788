#pragma once
// Kinds the document keeps as their file record (helices, subdivision meshes, section planes,
// underlays, multi-polygons, reactive and arc-aligned text, surfaces): the record becomes the
// entity whole, so that saving writes back what was read.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/entity_properties.hpp>

#include <tarsk/entities/entity.hpp>

#include <memory>

namespace orvo::cad::dxf::import {

// The entity of `e`, or null when `e` is not one of these kinds (or is a mesh without vertices,
// which has nothing to show or keep).
[[nodiscard]] std::unique_ptr<entities::Entity> convert_kept_record(const tarsk::DxfEntity& e, entities::EntityId id,
                                                                    entities::EntityProperties props);

}  // namespace orvo::cad::dxf::import
