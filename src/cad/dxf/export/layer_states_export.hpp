#pragma once
// Named layer states travel in a private dictionary of the objects section
// ("ACAD_ORVO_LAYERSTATES"): one XRECORD per state, keyed by its name.

#include <orvo/core/document/layers.hpp>

#include <tarsk/types/point.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

// The ACI number nearest to a colour (the first of equally near ones; 0 never chosen).
[[nodiscard]] std::uint8_t nearest_aci(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// 2 name, 90 layer count, then per layer of the visibility map: 8 name, 60 shown, 70 frozen,
// 71 locked, 62 colour (7 when the state has none for it).
[[nodiscard]] std::vector<tarsk::RawPair> layer_state_pairs(const core::document::LayerState& state);

}  // namespace orvo::cad::dxf::dxf_export
