#include <hovik/topo/model.hpp>

namespace hovik::topo {

kit::Result<LoopHandle, KernelError> Model::add_loop(FaceHandle face, std::span<const LoopEntry> entries) {
  if (entries.empty()) return kit::Err(KernelError::invalid_topology("boş loop"));
  std::vector<CoedgeHandle> made;
  made.reserve(entries.size());
  for (const LoopEntry& e : entries) {
    if (!edges.contains(e.edge)) {
      // Unlinked coedges would only be litter: nothing refers to them yet.
      for (CoedgeHandle c : made) coedges.remove(c);
      return kit::Err(KernelError::invalid_topology("loop tanımsız edge'e başvuruyor"));
    }
    const CoedgeHandle c = coedges.insert(Coedge{std::nullopt, e.edge, {}, {}, std::nullopt, e.sense});
    Coedge* rec = coedges.get_mut(c);
    rec->next = c;
    rec->prev = c;
    made.push_back(c);
  }
  const std::size_t n = made.size();
  for (std::size_t i = 0; i < n; ++i) {
    Coedge* rec = coedges.get_mut(made[i]);
    rec->next = made[(i + 1) % n];
    rec->prev = made[(i + n - 1) % n];
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Coedge& rec = *coedges.get(made[i]);
    Edge* e = edges.get_mut(rec.edge);
    e->coedges.push_back(made[i]);
    const VertexHandle sv = rec.sense ? e->start : e->end;
    if (Vertex* v = vertices.get_mut(sv)) v->coedges.push_back(made[i]);
  }
  const LoopHandle loop = loops.insert(Loop{face, made.front()});
  for (CoedgeHandle c : made) coedges.get_mut(c)->loop_owner = loop;
  return loop;
}

std::vector<FaceHandle> Model::body_faces(BodyHandle body) const {
  std::vector<FaceHandle> out;
  const Body* b = bodies.get(body);
  if (b == nullptr) return out;
  for (LumpHandle lh : b->lumps) {
    const Lump* l = lumps.get(lh);
    if (l == nullptr) continue;
    for (ShellHandle sh : l->shells) {
      const Shell* s = shells.get(sh);
      if (s == nullptr) continue;
      out.insert(out.end(), s->faces.begin(), s->faces.end());
    }
  }
  return out;
}

std::optional<VertexHandle> Model::coedge_start(CoedgeHandle c) const {
  const Coedge* ce = coedges.get(c);
  if (ce == nullptr) return std::nullopt;
  const Edge* e = edges.get(ce->edge);
  if (e == nullptr) return std::nullopt;
  return ce->sense ? e->start : e->end;
}

std::optional<VertexHandle> Model::coedge_end(CoedgeHandle c) const {
  const Coedge* ce = coedges.get(c);
  if (ce == nullptr) return std::nullopt;
  const Edge* e = edges.get(ce->edge);
  if (e == nullptr) return std::nullopt;
  return ce->sense ? e->end : e->start;
}

std::vector<CoedgeHandle> Model::cycle_from(CoedgeHandle entry) const {
  std::vector<CoedgeHandle> out;
  const std::uint64_t limit = coedges.count() + 1;
  CoedgeHandle cur = entry;
  while (true) {
    out.push_back(cur);
    const Coedge* c = coedges.get(cur);
    if (c == nullptr || c->next == entry || out.size() >= limit) break;
    cur = c->next;
  }
  return out;
}

std::vector<CoedgeHandle> Model::loop_coedges(LoopHandle loop) const {
  const Loop* l = loops.get(loop);
  if (l == nullptr) return {};
  return cycle_from(l->coedge);
}

}  // namespace hovik::topo
