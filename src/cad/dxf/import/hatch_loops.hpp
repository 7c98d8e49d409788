#pragma once
// The boundary paths of a DXF hatch as the document's hatch loops, and its gradient colours.

#include <orvo/cad/entities/hatch.hpp>

#include <tarsk/entities/hatch.hpp>

#include <optional>
#include <vector>

namespace orvo::cad::dxf::import {

std::vector<entities::HatchLoop> hatch_loops(const tarsk::Hatch& hatch);
std::optional<entities::HatchGradientFill> hatch_gradient(const tarsk::Hatch& hatch);
std::vector<entities::PatternLine> hatch_pattern_lines(const tarsk::Hatch& hatch);

}  // namespace orvo::cad::dxf::import
