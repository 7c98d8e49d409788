#include <orvo/cad/modeling/primitives.hpp>

#include <hovik/tess/surface_eval.hpp>

#include <fmt/format.h>

namespace orvo::cad::modeling {

SolidMesh mesh_solid_body(const hovik::topo::Model& model, hovik::topo::BodyHandle body, std::string_view label) {
  const hovik::tess::TessMesh mesh = hovik::tess::tessellate_body(model, body, kDisplayTessOptions);
  SolidMesh out;
  if (!mesh.diagnostics.empty()) {
    out.notes.push_back(fmt::format("{}: {} tessellation diagnostic(s)", label, mesh.diagnostics.size()));
  }
  const std::size_t n = mesh.positions.size();
  out.edges.reserve(mesh.segments.size());
  for (const auto& s : mesh.segments) {
    if (s[0] >= n || s[1] >= n) continue;
    out.edges.push_back({mesh.positions[s[0]], mesh.positions[s[1]]});
  }
  out.triangles.reserve(mesh.triangle_indices.size() / 3);
  for (std::size_t i = 0; i + 2 < mesh.triangle_indices.size(); i += 3) {
    const auto a = mesh.triangle_indices[i], b = mesh.triangle_indices[i + 1], c = mesh.triangle_indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    out.triangles.push_back({mesh.positions[a], mesh.positions[b], mesh.positions[c]});
  }
  out.recompute_bounds();
  return out;
}

}  // namespace orvo::cad::modeling
