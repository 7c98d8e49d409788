#pragma once
// Conversions between document entities and the records block definitions keep them in. Not
// exact inverses: records carry 2-D geometry and a few properties; kinds without a record form (or
// without an entity form) give nothing.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/block_entity.hpp>
#include <orvo/core/document/text_styles.hpp>

#include <memory>
#include <optional>

namespace orvo::cad::dxf::import {

// The record of `e`; `styles` supplies the font of text records. None for kinds without one.
std::optional<core::document::BlockEntity> entity_to_block_entity(const entities::Entity& e,
                                                                  const core::document::TextStyleTable* styles);
// The entity of a record under `id`; nullptr for records without an entity form (dimensions,
// multileaders and the kinds the document does not have yet).
std::unique_ptr<entities::Entity> block_entity_to_entity(const core::document::BlockEntity& record,
                                                         entities::EntityId id);

// Record colour (ACI and optional 24-bit true colour) to an entity colour: the true colour wins;
// 0 ByBlock, 1..255 an index, anything else ByLayer.
entities::EntityColor entity_color_of(std::uint16_t aci, std::optional<std::uint32_t> true_color);

}  // namespace orvo::cad::dxf::import
