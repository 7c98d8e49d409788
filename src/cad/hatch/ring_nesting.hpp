#pragma once
// Fill regions of a hatch: each region is one outer ring minus the rings directly inside it.
// Which rings are outer areas depends on the island style and on the loops' external flags.

#include <orvo/cad/hatch/loop_geometry.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvo::cad::hatch {

enum class HatchIslandStyle : std::uint8_t { Normal = 0, Outer = 1, Ignore = 2 };

// Positions into the ring list given to group_hatch_regions.
struct HatchRegion {
  std::size_t outer = 0;
  std::vector<std::size_t> holes;
  bool operator==(const HatchRegion&) const = default;
};

// `flags` holds one path-type word per ring (bit 0: external; missing entries count as 0).
// `style` is the stored byte: 0 normal, 1 outer, 2 ignore, anything else behaves as outer.
// Rings of 2 points or fewer take no part. Quadratic in the ring count.
[[nodiscard]] std::vector<HatchRegion> group_hatch_regions(std::span<const std::vector<Point2>> rings,
                                                           std::span<const std::uint32_t> flags, std::uint8_t style);

// Whether the inner ring lies inside the outer one: more than half of a set of sample points
// taken just inside the inner ring's edges lie inside the outer ring.
[[nodiscard]] bool ring_inside_ring(std::span<const Point2> inner, std::span<const Point2> outer);

}  // namespace orvo::cad::hatch
