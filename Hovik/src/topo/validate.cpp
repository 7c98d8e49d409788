#include <hovik/topo/validate.hpp>

#include <fmt/format.h>

#include <unordered_set>

namespace hovik::topo {
namespace {

struct ShellCheck {
  const Model& m;
  std::vector<std::string>& out;

  void walk_loop(LoopHandle lp, std::unordered_set<EdgeHandle>& edges, std::unordered_set<VertexHandle>& verts) {
    const Loop* loop = m.loops.get(lp);
    for (CoedgeHandle c : m.cycle_from(loop->coedge)) {
      const Coedge* ce = m.coedges.get(c);
      if (ce == nullptr) {
        out.push_back(fmt::format("{}: dangling coedge {}", lp.to_string(), c.to_string()));
        continue;
      }
      if (const Coedge* n = m.coedges.get(ce->next)) {
        if (n->prev != c) out.push_back(fmt::format("{}: next.prev tutarsız", c.to_string()));
      } else {
        out.push_back(fmt::format("{}: dangling next {}", c.to_string(), ce->next.to_string()));
      }
      const Edge* e = m.edges.get(ce->edge);
      if (e == nullptr) {
        out.push_back(fmt::format("{}: dangling edge {}", c.to_string(), ce->edge.to_string()));
        continue;
      }
      edges.insert(ce->edge);
      if (!m.curves.contains(e->curve)) {
        out.push_back(fmt::format("{}: dangling curve {}", ce->edge.to_string(), e->curve.to_string()));
      }
      if (!m.vertices.contains(e->start)) out.push_back(fmt::format("{}: dangling start vertex", ce->edge.to_string()));
      if (!m.vertices.contains(e->end)) out.push_back(fmt::format("{}: dangling end vertex", ce->edge.to_string()));
      verts.insert(e->start);
      verts.insert(e->end);
    }
  }

  void check_shell(ShellHandle sh, const Shell& shell) {
    std::unordered_set<EdgeHandle> edges;
    std::unordered_set<VertexHandle> verts;
    for (FaceHandle fh : shell.faces) {
      const Face* f = m.faces.get(fh);
      if (f == nullptr) {
        out.push_back(fmt::format("{}: dangling face {}", sh.to_string(), fh.to_string()));
        continue;
      }
      if (!m.surfaces.contains(f->surface)) {
        out.push_back(fmt::format("{}: dangling surface {}", fh.to_string(), f->surface.to_string()));
      }
      if (f->loops.empty()) {
        out.push_back(fmt::format("{}: loop içermiyor", fh.to_string()));
        continue;
      }
      for (LoopHandle lp : f->loops) {
        if (!m.loops.contains(lp)) {
          out.push_back(fmt::format("{}: boş/kopuk loop", lp.to_string()));
        } else {
          walk_loop(lp, edges, verts);
        }
      }
    }
    if (!shell.closed) return;
    for (EdgeHandle eh : edges) {
      const Edge* e = m.edges.get(eh);
      const std::size_t k = e == nullptr ? 0 : e->coedges.size();
      if (k != 2) {
        out.push_back(fmt::format("{}: kapalı kabukta radial coedge sayısı {} (2 bekleniyor)", eh.to_string(), k));
      }
    }
    const auto vn = static_cast<std::int64_t>(verts.size());
    const auto en = static_cast<std::int64_t>(edges.size());
    const auto fn = static_cast<std::int64_t>(shell.faces.size());
    std::int64_t rn = 0;
    for (FaceHandle fh : shell.faces) {
      if (const Face* f = m.faces.get(fh); f != nullptr && !f->loops.empty()) {
        rn += static_cast<std::int64_t>(f->loops.size()) - 1;
      }
    }
    const std::int64_t x = vn - en + fn - rn;
    if (x != 2) {
      out.push_back(fmt::format(
          "{}: Euler-Poincaré ihlali V\u2212E+F\u2212R = {} (genus-0 için 2 bekleniyor; V={} E={} F={} R={})",
          sh.to_string(), x, vn, en, fn, rn));
    }
  }
};

}  // namespace

std::vector<std::string> validate_model(const Model& model) {
  std::vector<std::string> out;
  ShellCheck check{model, out};
  model.bodies.for_each([&](BodyHandle b, const Body& body) {
    if (body.lumps.empty()) {
      out.push_back(fmt::format("{}: lump içermiyor", b.to_string()));
      return;
    }
    for (LumpHandle lh : body.lumps) {
      const Lump* lump = model.lumps.get(lh);
      if (lump == nullptr) {
        out.push_back(fmt::format("{}: dangling lump {}", b.to_string(), lh.to_string()));
        continue;
      }
      if (lump->shells.empty()) {
        out.push_back(fmt::format("{}: shell içermiyor", lh.to_string()));
        continue;
      }
      for (ShellHandle sh : lump->shells) {
        const Shell* shell = model.shells.get(sh);
        if (shell == nullptr) {
          out.push_back(fmt::format("{}: dangling shell {}", lh.to_string(), sh.to_string()));
        } else if (shell->faces.empty()) {
          out.push_back(fmt::format("{}: yüz içermiyor", sh.to_string()));
        } else {
          check.check_shell(sh, *shell);
        }
      }
    }
  });
  return out;
}

}  // namespace hovik::topo
