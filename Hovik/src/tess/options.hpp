#pragma once
// Tessellation options, shared by every stage: edge sampling, face triangulation, the
// constrained triangulation's area cap and the parameter grids.

#include <cstdint>

namespace hovik::tess {

struct TessOptions {
  double chord_tolerance = 0.02;   // model units: largest distance between a curve or surface and its chord or cell
  double angle_tolerance = 0.26;   // radians: largest turn between the two halves of a sampled interval
  double crease_angle = 0.2617994; // radians: faces meeting at a larger angle get their common edge drawn
  std::uint32_t min_segments = 1;  // uniform intervals an adaptive sampling starts from (0 counts as 1)
  std::uint32_t max_points = 512;  // sample count above which no further refinement pass starts

  bool operator==(const TessOptions&) const = default;
};

}  // namespace hovik::tess
