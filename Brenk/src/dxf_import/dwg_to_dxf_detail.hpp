#pragma once
// Shared by the parts of the DWG-to-DXF entity conversion.

#include <brenk/dxf_import/dwg_to_dxf.hpp>

#include <tarsk/entities/entity.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace brenk::dxf_import {

// The per-kind conversion behind convert_dwg_entity (no reactor step).
[[nodiscard]] tarsk::DxfEntityBox dwg_entity_to_dxf(const DwgToDxfContext& context, const entities::DwgEntity& entity);

}  // namespace brenk::dxf_import

namespace brenk::dxf_import::detail {

[[nodiscard]] tarsk::DxfEntityBox hatch_to_dxf(const DwgToDxfContext& ctx, const entities::DwgHatch& e,
                                               tarsk::EntityCommon common);
[[nodiscard]] tarsk::DxfEntityBox dimension_to_dxf(const DwgToDxfContext& ctx, const entities::DwgDimension& e,
                                                   tarsk::EntityCommon common);
[[nodiscard]] tarsk::DxfEntityBox mleader_to_dxf(const DwgToDxfContext& ctx, const entities::DwgMLeader& e,
                                                 tarsk::EntityCommon common);
[[nodiscard]] tarsk::DxfEntityBox table_to_dxf(const DwgToDxfContext& ctx, const entities::DwgTable& e,
                                               tarsk::EntityCommon common);

}  // namespace brenk::dxf_import::detail
