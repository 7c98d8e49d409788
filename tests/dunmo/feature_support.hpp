#pragma once
// Test helpers for the feature builders: the volume a body's tessellation encloses, its
// topology counts, and the validator's findings.

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/model.hpp>
#include <hovik/topo/validate.hpp>

#include <cstdint>

namespace dunmo::test {

// Fine enough that the chordal error of a radius-2 body stays far below 1e-3 of its volume.
inline hovik::tess::TessOptions fine_options() {
  return {.chord_tolerance = 2e-4, .angle_tolerance = 0.05, .crease_angle = 0.2617994, .min_segments = 8,
          .max_points = 256};
}

// Volume enclosed by the body's triangles (divergence theorem; outward triangles give +).
inline double body_volume(const hovik::topo::Model& m, hovik::topo::BodyHandle body) {
  const hovik::tess::TessMesh mesh = hovik::tess::tessellate_body(m, body, fine_options());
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
  std::uint64_t vertices = 0, edges = 0, faces = 0;
  bool operator==(const Counts&) const = default;
};

inline Counts counts(const hovik::topo::Model& m) { return {m.vertices.count(), m.edges.count(), m.faces.count()}; }

}  // namespace dunmo::test
