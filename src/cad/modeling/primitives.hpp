#pragma once
// The display mesh of a kernel body: the body tessellated with the display options, its drawn
// edges as segments, its triangles, and one note when faces or edges could not be meshed.

#include <orvo/cad/modeling/solid_mesh.hpp>

#include <hovik/tess/options.hpp>
#include <hovik/topo/model.hpp>

#include <string_view>

namespace orvo::cad::modeling {

// Chord 0.02, angle 0.26 rad, crease 15 degrees, one initial segment, 512 points per edge.
inline constexpr hovik::tess::TessOptions kDisplayTessOptions{
    .chord_tolerance = 0.02, .angle_tolerance = 0.26, .crease_angle = 0.2617994, .min_segments = 1, .max_points = 512};

// Never fails; a stale body gives an empty mesh. The note reads "{label}: {n} tessellation
// diagnostic(s)"; triangles naming a missing vertex are left out.
SolidMesh mesh_solid_body(const hovik::topo::Model& model, hovik::topo::BodyHandle body, std::string_view label);

}  // namespace orvo::cad::modeling
