#pragma once
// Face boundary loops in parameter space: each loop of a face as a closed (u, v) polygon that
// matches, point for point, the 3-D samples of its edges, for triangulating the face in parameter
// space. P-curves are sampled where coedges carry them; otherwise the edges' 3-D samples are mapped
// through Surface::inverse. Pole points (degenerate dS/du or dS/dv) are widened into runs along the
// pole, and periodic parameters are unwrapped so that a loop never jumps by 2 pi and holes share the
// outer loop's window.

#include <hovik/geom/surface.hpp>
#include <hovik/topo/model.hpp>

#include <cstdint>
#include <vector>

namespace hovik::geom {

struct FaceUvLoops {
  // One polygon per loop of the face, in the face's loop order; the first point is not repeated.
  std::vector<std::vector<kit::Vec2>> polygons;
  // Parallel to `polygons`: per point, the position in the loop's sample sequence (before pole
  // widening) of the sample it stands for.
  std::vector<std::vector<std::uint32_t>> indices;
};

// A stale face gives two empty vectors; stale loops give empty polygons. `samples` holds each
// edge's 3-D samples in the edge's direction.
FaceUvLoops face_uv_loops(const topo::Model& model, topo::FaceHandle face, const Surface& surface,
                          const topo::EdgeSampleMap& samples);

}  // namespace hovik::geom
