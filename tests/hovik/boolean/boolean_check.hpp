#pragma once
// Checks shared by the boolean tests: validator findings apart from the genus-0 Euler line, the
// Euler characteristic V - E + F - R of every shell, and the volume of a body's fine mesh.

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/model.hpp>
#include <hovik/topo/validate.hpp>

#include <set>
#include <string>
#include <vector>

namespace hovik::boolean::testing {

// Validator findings, leaving out the Euler line (the validator assumes genus 0; callers check
// the characteristic themselves with shell_euler).
inline std::vector<std::string> findings_without_euler(const topo::Model& m) {
  std::vector<std::string> out;
  for (std::string& s : topo::validate_model(m)) {
    if (s.find("Euler") == std::string::npos) out.push_back(std::move(s));
  }
  return out;
}

// V - E + F - R of each shell of the body, in lump and shell order.
inline std::vector<long> shell_euler(const topo::Model& m, topo::BodyHandle body) {
  std::vector<long> out;
  const topo::Body* b = m.bodies.get(body);
  if (b == nullptr) return out;
  for (topo::LumpHandle lh : b->lumps) {
    const topo::Lump* l = m.lumps.get(lh);
    if (l == nullptr) continue;
    for (topo::ShellHandle sh : l->shells) {
      const topo::Shell* s = m.shells.get(sh);
      if (s == nullptr) continue;
      std::set<topo::EdgeHandle> edges;
      std::set<topo::VertexHandle> verts;
      long rings = 0;
      for (topo::FaceHandle fh : s->faces) {
        const topo::Face* f = m.faces.get(fh);
        if (f == nullptr) continue;
        rings += static_cast<long>(f->loops.size()) - 1;
        for (topo::LoopHandle lp : f->loops) {
          for (topo::CoedgeHandle c : m.loop_coedges(lp)) {
            const topo::Coedge* ce = m.coedges.get(c);
            const topo::Edge* e = ce == nullptr ? nullptr : m.edges.get(ce->edge);
            if (e == nullptr) continue;
            edges.insert(ce->edge);
            verts.insert(e->start);
            verts.insert(e->end);
          }
        }
      }
      out.push_back(static_cast<long>(verts.size()) - static_cast<long>(edges.size()) +
                    static_cast<long>(s->faces.size()) - rings);
    }
  }
  return out;
}

struct MeshFigures {
  double volume = 0.0;
  std::size_t diagnostics = 0;
};

// Signed volume of the body's mesh (reversed faces are already wound the other way).
inline MeshFigures mesh_volume(const topo::Model& m, topo::BodyHandle body, double chord = 0.002) {
  tess::TessOptions opts;
  opts.chord_tolerance = chord;
  const tess::TessMesh mesh = tess::tessellate_body(m, body, opts);
  MeshFigures out;
  out.diagnostics = mesh.diagnostics.size();
  for (std::size_t i = 0; i + 2 < mesh.triangle_indices.size(); i += 3) {
    const auto& p = mesh.positions;
    out.volume += p[mesh.triangle_indices[i]].dot(p[mesh.triangle_indices[i + 1]].cross(p[mesh.triangle_indices[i + 2]])) / 6.0;
  }
  return out;
}

}  // namespace hovik::boolean::testing
