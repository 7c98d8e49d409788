#include <hovik/topo/edit.hpp>

#include <algorithm>
#include <unordered_set>

namespace hovik::topo {
namespace {

KernelError topo_error(std::string_view msg) { return KernelError::invalid_topology(std::string(msg)); }

// Curve i of a chain or polygon: the given one (copied) when present, else a line a -> b.
using CurveList = std::optional<std::span<const std::optional<geom::Curve>>>;

geom::Curve segment_curve(CurveList curves, std::size_t i, Point3 a, Point3 b) {
  if (curves && i < curves->size() && (*curves)[i]) return *(*curves)[i];
  return geom::line_between(a, b);
}

}  // namespace

kit::Result<SplitEdgeResult, KernelError> split_edge(Model& m, EdgeHandle edge, Point3 point) {
  const Edge* e = m.edges.get(edge);
  if (e == nullptr) return kit::Err(topo_error("split_edge: tanımsız edge"));
  const std::vector<CoedgeHandle> radial = e->coedges;
  const VertexHandle s = e->start, t = e->end;
  const CurveHandle k = e->curve;
  if (const Vertex* sv = m.vertices.get(s); sv != nullptr && point.distance(sv->point) <= m.linear_tolerance) {
    return kit::Err(topo_error("split_edge: nokta start'a çakışık"));
  }
  if (const Vertex* tv = m.vertices.get(t); tv != nullptr && point.distance(tv->point) <= m.linear_tolerance) {
    return kit::Err(topo_error("split_edge: nokta end'e çakışık"));
  }
  // Checking the radial list and the neighbours first keeps a broken model unchanged.
  for (CoedgeHandle c : radial) {
    const Coedge* ce = m.coedges.get(c);
    if (ce == nullptr) return kit::Err(topo_error("split_edge: dangling coedge"));
    if (!m.coedges.contains(ce->next)) return kit::Err(topo_error("split_edge: nx mevcut coedge'in next'i"));
    if (!m.coedges.contains(ce->prev)) return kit::Err(topo_error("split_edge: pv mevcut coedge'in prev'i"));
  }
  const VertexHandle v = m.vertices.insert(Vertex{{}, point});
  const EdgeHandle e2 = m.edges.insert(Edge{{}, k, v, t});
  m.edges.get_mut(edge)->end = v;
  for (CoedgeHandle ce : radial) {
    const Coedge old = *m.coedges.get(ce);
    const CoedgeHandle ce2 = m.coedges.insert(Coedge{std::nullopt, e2, ce, ce, old.loop_owner, old.sense});
    if (old.sense) {
      const CoedgeHandle nx = old.next;
      Coedge* n2 = m.coedges.get_mut(ce2);
      n2->prev = ce;
      n2->next = nx;
      m.coedges.get_mut(ce)->next = ce2;
      m.coedges.get_mut(nx)->prev = ce2;
      m.edges.get_mut(e2)->coedges.push_back(ce2);
      m.vertices.get_mut(v)->coedges.push_back(ce2);
    } else {
      const CoedgeHandle pv = old.prev;
      Coedge* n2 = m.coedges.get_mut(ce2);
      n2->next = ce;
      n2->prev = pv;
      m.coedges.get_mut(ce)->prev = ce2;
      m.coedges.get_mut(pv)->next = ce2;
      m.edges.get_mut(e2)->coedges.push_back(ce2);
      if (Vertex* tv = m.vertices.get_mut(t)) {
        std::erase(tv->coedges, ce);
      }
      m.vertices.get_mut(v)->coedges.push_back(ce);
      if (Vertex* tv = m.vertices.get_mut(t)) tv->coedges.push_back(ce2);
    }
  }
  return SplitEdgeResult{v, e2};
}

kit::Result<void, KernelError> wire_path(Arena<Coedge>& coedges, CoedgeHandle prev, std::span<const CoedgeHandle> path,
                                         CoedgeHandle after) {
  if (!coedges.contains(prev)) return kit::Err(topo_error("wire_path: prev coedge mevcut olmalı"));
  for (CoedgeHandle q : path) {
    if (!coedges.contains(q)) return kit::Err(topo_error("wire_path: path coedge mevcut olmalı"));
  }
  if (!coedges.contains(after)) return kit::Err(topo_error("wire_path: after coedge mevcut olmalı"));
  CoedgeHandle cur = prev;
  for (CoedgeHandle q : path) {
    coedges.get_mut(cur)->next = q;
    coedges.get_mut(q)->prev = cur;
    cur = q;
  }
  coedges.get_mut(cur)->next = after;
  coedges.get_mut(after)->prev = cur;
  return {};
}

namespace {

kit::Result<SplitFaceResult, KernelError> split_face_impl(Model& m, CoedgeHandle ca, CoedgeHandle cb,
                                                          std::span<const Point3> interior,
                                                          CurveList curves) {
  if (ca == cb) return kit::Err(topo_error("split_face: ca == cb"));
  const Coedge* a = m.coedges.get(ca);
  if (a == nullptr) return kit::Err(topo_error("split_face: tanımsız ca"));
  const Coedge* b = m.coedges.get(cb);
  if (b == nullptr) return kit::Err(topo_error("split_face: tanımsız cb"));
  if (!a->loop_owner) return kit::Err(topo_error("split_face: ca loop_owner yok"));
  if (!b->loop_owner || *b->loop_owner != *a->loop_owner) {
    return kit::Err(topo_error("split_face: ca ve cb aynı loop'ta değil"));
  }
  const std::size_t mcount = interior.size();
  if (mcount == 0 && (a->next == cb || b->next == ca)) {
    return kit::Err(topo_error("split_face: komşu coedge'ler — chord mevcut kenarla çakışır (digon)"));
  }
  const LoopHandle L = *a->loop_owner;
  const Loop* loop = m.loops.get(L);
  if (loop == nullptr) return kit::Err(topo_error("split_face: dangling loop"));
  const FaceHandle F = loop->face;
  const Face* face = m.faces.get(F);
  if (face == nullptr) return kit::Err(topo_error("split_face: dangling face"));
  if (face->loops.size() != 1) return kit::Err(topo_error("split_face: yalnız tek-loop'lu yüz (delik yok)"));
  const auto va = m.coedge_start(ca);
  if (!va) return kit::Err(topo_error("split_face_chain: ca_edge azından alındı, mevcut olmalı"));
  const auto vb = m.coedge_start(cb);
  if (!vb) return kit::Err(topo_error("split_face_chain: cb_edge azından alındı, mevcut olmalı"));
  if (*va == *vb) return kit::Err(topo_error("split_face: zincir uçları aynı vertex"));
  const Vertex* va_rec = m.vertices.get(*va);
  if (va_rec == nullptr) return kit::Err(topo_error("split_face_chain: chain vertex azından eklendi (va)"));
  const Vertex* vb_rec = m.vertices.get(*vb);
  if (vb_rec == nullptr) return kit::Err(topo_error("split_face_chain: chain vertex azından eklendi (vb)"));
  if (!m.shells.contains(face->shell)) return kit::Err(topo_error("split_face_chain: shell azından alındı, mevcut olmalı"));

  // Chain points first, so that checks 8 and 9 run before any record is made; nothing would refer
  // to interior vertices of a refused chain.
  std::vector<Point3> pts;
  pts.push_back(va_rec->point);
  pts.insert(pts.end(), interior.begin(), interior.end());
  pts.push_back(vb_rec->point);
  const double tol = std::max(m.linear_tolerance, kZeroLength);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    if (pts[i].distance(pts[i + 1]) <= tol) return kit::Err(topo_error("split_face: ardışık zincir noktası çakışık"));
  }
  if (curves && curves->size() != mcount + 1) {
    return kit::Err(topo_error("split_face_chain_curved: eğri sayısı zincir segment sayısına eşit değil"));
  }

  const CoedgeHandle ca_prev = a->prev, cb_prev = b->prev;
  const ShellHandle shell = face->shell;
  const SurfaceHandle surface = face->surface;
  const bool same_sense = face->same_sense;

  std::vector<VertexHandle> chain{*va};
  for (const Point3& p : interior) chain.push_back(m.vertices.insert(Vertex{{}, p}));
  chain.push_back(*vb);

  const FaceHandle G = m.faces.insert(Face{{}, shell, surface, same_sense});
  const LoopHandle M = m.loops.insert(Loop{G, cb});
  m.faces.get_mut(G)->loops.push_back(M);

  std::vector<EdgeHandle> new_edges;
  std::vector<CoedgeHandle> fwd, rev;
  for (std::size_t i = 0; i <= mcount; ++i) {
    const CurveHandle curve = m.curves.insert(segment_curve(curves, i, pts[i], pts[i + 1]));
    const EdgeHandle e = m.edges.insert(Edge{{}, curve, chain[i], chain[i + 1]});
    const CoedgeHandle fi = m.coedges.insert(Coedge{std::nullopt, e, {}, {}, M, true});
    const CoedgeHandle ri = m.coedges.insert(Coedge{std::nullopt, e, {}, {}, L, false});
    m.coedges.get_mut(fi)->next = m.coedges.get_mut(fi)->prev = fi;
    m.coedges.get_mut(ri)->next = m.coedges.get_mut(ri)->prev = ri;
    m.edges.get_mut(e)->coedges = {fi, ri};
    m.vertices.get_mut(chain[i])->coedges.push_back(fi);
    m.vertices.get_mut(chain[i + 1])->coedges.push_back(ri);
    new_edges.push_back(e);
    fwd.push_back(fi);
    rev.push_back(ri);
  }
  std::vector<CoedgeHandle> rev_path(rev.rbegin(), rev.rend());
  KIT_TRY(wire_path(m.coedges, cb_prev, rev_path, ca));
  KIT_TRY(wire_path(m.coedges, ca_prev, fwd, cb));
  Loop* lrec = m.loops.get_mut(L);
  if (lrec == nullptr) return kit::Err(topo_error("split_face_chain: lh azından alındı, mevcut olmalı"));
  lrec->coedge = ca;
  for (CoedgeHandle c : m.cycle_from(cb)) {
    Coedge* ce = m.coedges.get_mut(c);
    if (ce == nullptr) return kit::Err(topo_error("split_face_chain: loop2 coedge traversal — topoloji tutarsız"));
    ce->loop_owner = M;
  }
  m.shells.get_mut(shell)->faces.push_back(G);
  return SplitFaceResult{G, std::move(new_edges)};
}

}  // namespace

kit::Result<SplitFaceResult, KernelError> split_face(Model& m, CoedgeHandle ca, CoedgeHandle cb) {
  return split_face_impl(m, ca, cb, {}, std::nullopt);
}

kit::Result<SplitFaceResult, KernelError> split_face_chain(Model& m, CoedgeHandle ca, CoedgeHandle cb,
                                                           std::span<const Point3> interior) {
  return split_face_impl(m, ca, cb, interior, std::nullopt);
}


kit::Result<SplitFaceResult, KernelError> split_face_chain_curved(Model& m, CoedgeHandle ca, CoedgeHandle cb,
                                                                  std::span<const Point3> interior,
                                                                  std::span<const std::optional<geom::Curve>> curves) {
  return split_face_impl(m, ca, cb, interior, curves);
}

namespace {

kit::Result<SplitFaceResult, KernelError> add_hole_impl(Model& m, FaceHandle face, std::span<const Point3> points,
                                                        CurveList curves) {
  const std::size_t n = points.size();
  if (n < 3) return kit::Err(topo_error("add_hole: kapalı loop en az 3 nokta"));
  if (curves && curves->size() != n) {
    return kit::Err(topo_error("add_hole_curved: eğri sayısı loop kenar sayısına eşit değil"));
  }
  const double tol = std::max(m.linear_tolerance, kZeroLength);
  for (std::size_t i = 0; i < n; ++i) {
    if (points[i].distance(points[(i + 1) % n]) <= tol) {
      return kit::Err(topo_error("add_hole: ardışık loop noktası çakışık"));
    }
  }
  const Face* f = m.faces.get(face);
  if (f == nullptr) return kit::Err(topo_error("add_hole: tanımsız yüz"));
  if (!m.shells.contains(f->shell)) return kit::Err(topo_error("add_hole: shell azından alındı, mevcut olmalı"));
  const ShellHandle shell = f->shell;
  const SurfaceHandle surface = f->surface;
  const bool same_sense = f->same_sense;

  std::vector<VertexHandle> q;
  for (const Point3& p : points) q.push_back(m.vertices.insert(Vertex{{}, p}));
  const FaceHandle G = m.faces.insert(Face{{}, shell, surface, same_sense});
  std::vector<EdgeHandle> edges;
  std::vector<CoedgeHandle> fwd, rev;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    const CurveHandle curve = m.curves.insert(segment_curve(curves, i, points[i], points[j]));
    const EdgeHandle e = m.edges.insert(Edge{{}, curve, q[i], q[j]});
    const CoedgeHandle fi = m.coedges.insert(Coedge{std::nullopt, e, {}, {}, std::nullopt, true});
    const CoedgeHandle ri = m.coedges.insert(Coedge{std::nullopt, e, {}, {}, std::nullopt, false});
    m.edges.get_mut(e)->coedges = {fi, ri};
    m.vertices.get_mut(q[i])->coedges.push_back(fi);
    m.vertices.get_mut(q[j])->coedges.push_back(ri);
    edges.push_back(e);
    fwd.push_back(fi);
    rev.push_back(ri);
  }
  for (std::size_t i = 0; i < n; ++i) {
    Coedge* fi = m.coedges.get_mut(fwd[i]);
    fi->next = fwd[(i + 1) % n];
    fi->prev = fwd[(i + n - 1) % n];
    Coedge* ri = m.coedges.get_mut(rev[i]);
    ri->next = rev[(i + n - 1) % n];
    ri->prev = rev[(i + 1) % n];
  }
  const LoopHandle A = m.loops.insert(Loop{G, fwd[0]});
  const LoopHandle B = m.loops.insert(Loop{face, rev[0]});
  for (CoedgeHandle c : fwd) m.coedges.get_mut(c)->loop_owner = A;
  for (CoedgeHandle c : rev) m.coedges.get_mut(c)->loop_owner = B;
  m.faces.get_mut(G)->loops.push_back(A);
  m.faces.get_mut(face)->loops.push_back(B);
  m.shells.get_mut(shell)->faces.push_back(G);
  return SplitFaceResult{G, std::move(edges)};
}

}  // namespace

kit::Result<SplitFaceResult, KernelError> add_hole(Model& m, FaceHandle face, std::span<const Point3> points) {
  return add_hole_impl(m, face, points, std::nullopt);
}

kit::Result<SplitFaceResult, KernelError> add_hole_curved(Model& m, FaceHandle face, std::span<const Point3> points,
                                                          std::span<const std::optional<geom::Curve>> curves) {
  return add_hole_impl(m, face, points, curves);
}

kit::Result<void, KernelError> remove_body(Model& m, BodyHandle body) {
  const Body* b = m.bodies.get(body);
  if (b == nullptr) return kit::Err(topo_error("remove_body: tanımsız gövde"));
  const std::vector<LumpHandle> lumps = b->lumps;
  std::vector<ShellHandle> shells;
  std::vector<FaceHandle> faces;
  std::vector<LoopHandle> loops;
  std::vector<CoedgeHandle> coedges;
  std::vector<EdgeHandle> edge_list;
  std::unordered_set<EdgeHandle> edge_seen;
  std::vector<SurfaceHandle> surfaces;
  std::unordered_set<SurfaceHandle> surface_seen;
  for (LumpHandle lh : lumps) {
    const Lump* l = m.lumps.get(lh);
    if (l == nullptr) continue;
    for (ShellHandle sh : l->shells) {
      shells.push_back(sh);
      const Shell* s = m.shells.get(sh);
      if (s == nullptr) continue;
      for (FaceHandle fh : s->faces) {
        faces.push_back(fh);
        const Face* f = m.faces.get(fh);
        if (f == nullptr) continue;
        if (surface_seen.insert(f->surface).second) surfaces.push_back(f->surface);
        for (LoopHandle lp : f->loops) {
          loops.push_back(lp);
          for (CoedgeHandle c : m.loop_coedges(lp)) {
            coedges.push_back(c);
            if (const Coedge* ce = m.coedges.get(c)) {
              if (edge_seen.insert(ce->edge).second) edge_list.push_back(ce->edge);
            }
          }
        }
      }
    }
  }
  // Sets kept in first-seen order so that slot reuse after a removal repeats from run to run.
  std::vector<CurveHandle> curves;
  std::unordered_set<CurveHandle> curve_seen;
  std::vector<VertexHandle> verts;
  std::unordered_set<VertexHandle> vert_seen;
  for (EdgeHandle eh : edge_list) {
    const Edge* e = m.edges.get(eh);
    if (e == nullptr) continue;
    if (curve_seen.insert(e->curve).second) curves.push_back(e->curve);
    if (vert_seen.insert(e->start).second) verts.push_back(e->start);
    if (vert_seen.insert(e->end).second) verts.push_back(e->end);
  }
  for (CoedgeHandle c : coedges) m.coedges.remove(c);
  for (LoopHandle l : loops) m.loops.remove(l);
  for (FaceHandle f : faces) m.faces.remove(f);
  for (ShellHandle s : shells) m.shells.remove(s);
  for (LumpHandle l : lumps) m.lumps.remove(l);
  for (EdgeHandle e : edge_list) m.edges.remove(e);
  for (VertexHandle v : verts) m.vertices.remove(v);
  for (CurveHandle c : curves) m.curves.remove(c);
  for (SurfaceHandle s : surfaces) m.surfaces.remove(s);
  m.bodies.remove(body);
  return {};
}

kit::Result<std::vector<BodyHandle>, KernelError> separate_body(Model& m, BodyHandle body) {
  const Body* b = m.bodies.get(body);
  if (b == nullptr) return kit::Err(topo_error("separate_body: tanımsız gövde"));
  if (b->lumps.size() <= 1) {
    return kit::Err(topo_error("the solid is a single connected piece — nothing to separate"));
  }
  const std::vector<LumpHandle> lumps = b->lumps;
  const auto name = b->name;
  const auto color = b->color;
  std::vector<BodyHandle> out;
  for (std::size_t i = 1; i < lumps.size(); ++i) {
    const BodyHandle nb = m.bodies.insert(Body{{lumps[i]}, name, color});
    if (Lump* l = m.lumps.get_mut(lumps[i])) l->body = nb;
    out.push_back(nb);
  }
  m.bodies.get_mut(body)->lumps.resize(1);
  return out;
}

}  // namespace hovik::topo
