#pragma once
// Hatches inside blocks: loops mapped through the reference, nested by containment, grouped into
// regions (an outer boundary with its holes) by the island style, then filled or covered with
// the pattern's line families.

#include <orvo/ui/viewport/mesh/block_tessellation.hpp>

namespace orvo::ui::viewport::mesh {

struct HatchRegion {
  std::vector<kit::Vec2> outer;
  std::vector<std::vector<kit::Vec2>> holes;
};

// One loop of world points with its flags (bit 0: external).
struct HatchLoop {
  std::vector<kit::Vec2> points;
  std::int32_t flags = 0;
};

// Regions of the loops for island style 0 (normal), 1 (outer) or 2 (ignore; other values count
// as 0).
std::vector<HatchRegion> hatch_regions(const std::vector<HatchLoop>& loops, std::uint8_t island_style);

void tessellate_block_hatch(const core::document::block::Hatch& hatch, const BlockTransform& transform,
                            PackedColor color, std::vector<WorldLineVertex>& lines, std::vector<FillPiece>& fills);

}  // namespace orvo::ui::viewport::mesh
