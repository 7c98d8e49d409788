#pragma once
// Test helpers for kernel-backed solids: the enclosed volume of a body and the live topology
// counts of a store.

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/model.hpp>

#include <cstdint>

namespace orvo::cad::modeling::test {

inline double body_volume(const hovik::topo::Model& m, hovik::topo::BodyHandle body, double chord = 5e-4) {
  const hovik::tess::TessOptions fine{.chord_tolerance = chord, .angle_tolerance = 0.02, .crease_angle = 0.2617994,
                                      .min_segments = 8, .max_points = 256};
  const hovik::tess::TessMesh mesh = hovik::tess::tessellate_body(m, body, fine);
  double six_v = 0.0;
  for (std::size_t i = 0; i + 2 < mesh.triangle_indices.size(); i += 3) {
    const kit::Vec3& a = mesh.positions[mesh.triangle_indices[i]];
    const kit::Vec3& b = mesh.positions[mesh.triangle_indices[i + 1]];
    const kit::Vec3& c = mesh.positions[mesh.triangle_indices[i + 2]];
    six_v += a.dot(b.cross(c));
  }
  return six_v / 6.0;
}

struct Counts {
  std::uint64_t bodies = 0, faces = 0, edges = 0, vertices = 0;
  bool operator==(const Counts&) const = default;
};

inline Counts counts(const hovik::topo::Model& m) {
  return {m.bodies.count(), m.faces.count(), m.edges.count(), m.vertices.count()};
}

}  // namespace orvo::cad::modeling::test
