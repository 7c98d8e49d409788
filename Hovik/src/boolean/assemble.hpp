#pragma once
// Assembly of a boolean's selected faces into one new body ("boolean") of the same model. Each face
// is copied as polygons of its loop vertices; points of all faces within max(tolerance, 1e-9) merge
// into shared vertices; one edge is made per pair of merged vertices that consecutive loop points
// join (a curved source edge keeps its curve when both its ends are outer-loop vertices); faces
// sharing edges form shells, and shells nest into lumps by a ray test over their planar faces.
// The new body shares no record with the sources, so they can be removed afterwards. No closure
// test is made: an edge only one face uses stays a boundary edge.

#include <hovik/kernel_error.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <span>

namespace hovik::boolean {

struct StitchEntry {
  topo::FaceHandle face;
  bool flip = false;  // the face's orientation is reversed in the result
};

// Errors (InvalidTopology): "stitch: dikilecek yüz yok" (no entries), "stitch: yüz < 3 köşe",
// "stitch: tanımsız yüz", "stitch: tanımsız yüzey" (model unchanged); "stitch: dejenere sınır
// kenarı" (two consecutive outer points merged) and add_loop's errors leave what was made.
[[nodiscard]] kit::Result<topo::BodyHandle, KernelError> stitch(topo::Model& model, std::span<const StitchEntry> entries);

}  // namespace hovik::boolean
