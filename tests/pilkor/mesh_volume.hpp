#pragma once
// Test helpers: the volume enclosed by a body's tessellation and the model's topology counts.

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/model.hpp>

#include <cstddef>

namespace pilkor::test {

// Signed volume of the closed triangle mesh (divergence theorem over counter-clockwise triangles).
inline double mesh_volume(const hovik::tess::TessMesh& mesh) {
  double six_v = 0.0;
  for (std::size_t i = 0; i + 2 < mesh.triangle_indices.size(); i += 3) {
    const kit::Vec3& a = mesh.positions[mesh.triangle_indices[i]];
    const kit::Vec3& b = mesh.positions[mesh.triangle_indices[i + 1]];
    const kit::Vec3& c = mesh.positions[mesh.triangle_indices[i + 2]];
    six_v += a.dot(b.cross(c));
  }
  return six_v / 6.0;
}

struct TopologyCounts {
  std::uint64_t bodies = 0, lumps = 0, shells = 0, faces = 0, loops = 0, coedges = 0, edges = 0, vertices = 0;
  bool operator==(const TopologyCounts&) const = default;
};

inline TopologyCounts topology_counts(const hovik::topo::Model& m) {
  return {m.bodies.count(), m.lumps.count(), m.shells.count(), m.faces.count(),
          m.loops.count(),  m.coedges.count(), m.edges.count(), m.vertices.count()};
}

}  // namespace pilkor::test
