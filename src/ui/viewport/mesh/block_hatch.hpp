#pragma once
// Hatches inside blocks: loops mapped through the reference, nested by containment, grouped into
// regions (an outer boundary with its holes) by the island style, then filled or covered with
// the pattern's line families.

#include <orvo/ui/viewport/mesh/block_tessellation.hpp>

#include <span>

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

// Whether lines cut into several pieces keep only their last piece (an open outer boundary).
enum class BayRule : std::uint8_t { Off, On };

// The pattern line families (and, when double, their crossing families) of one region, cut to
// its outer boundary and around its holes, dashed with their phase; points mapped by `t`.
void emit_region_pattern(const HatchRegion& region, std::span<const core::document::PatternLine> pattern_lines,
                         bool pattern_double, const BlockTransform& t, PackedColor color, BayRule bay,
                         std::vector<WorldLineVertex>& lines);

void tessellate_block_hatch(const core::document::block::Hatch& hatch, const BlockTransform& transform,
                            PackedColor color, std::vector<WorldLineVertex>& lines, std::vector<FillPiece>& fills);

}  // namespace orvo::ui::viewport::mesh
