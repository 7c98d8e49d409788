// Face remapping: move a planar face's vertices through a point map and re-fit the planes and
// lines around them.
#include <hovik/topo/edit.hpp>

#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace hovik::topo {
namespace {

KernelError topo_error(std::string_view msg) { return KernelError::invalid_topology(std::string(msg)); }

// Insertion-ordered set of handles, so the visiting order (and with it which failure is reported
// first) repeats from run to run.
template <class H>
struct OrderedSet {
  std::vector<H> items;
  std::unordered_set<H> seen;
  void add(H h) {
    if (seen.insert(h).second) items.push_back(h);
  }
};

bool is_planar(const Model& m, FaceHandle f) {
  const Face* face = m.faces.get(f);
  if (face == nullptr) return false;
  const geom::Surface* s = m.surfaces.get(face->surface);
  return s != nullptr && s->as_plane() != nullptr;
}

kit::Result<void, KernelError> refit_plane(Model& m, FaceHandle g) {
  const Face* face = m.faces.get(g);
  if (face == nullptr) return {};
  constexpr std::string_view kDegenerate = "face_remap: yüzün köşeleri düzlem belirlemez (dejenere?)";
  if (face->loops.empty()) return kit::Err(topo_error(kDegenerate));
  Point3 sum{}, normal{};
  int count = 0;
  for (LoopHandle lp : face->loops) {
    if (!m.loops.contains(lp)) continue;
    const std::vector<CoedgeHandle> cyc = m.loop_coedges(lp);
    for (std::size_t i = 0; i < cyc.size(); ++i) {
      const auto va = m.coedge_start(cyc[i]);
      const auto vb = m.coedge_start(cyc[(i + 1) % cyc.size()]);
      if (!va || !vb) continue;
      const Vertex* A = m.vertices.get(*va);
      const Vertex* B = m.vertices.get(*vb);
      if (A == nullptr || B == nullptr) continue;
      const Point3 a = A->point, b = B->point;
      sum += a;
      ++count;
      normal += Point3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
  }
  if (count < 3 || normal.length() < kZeroLength) return kit::Err(topo_error(kDegenerate));
  geom::Surface* s = m.surfaces.get_mut(face->surface);
  geom::Plane* plane = s == nullptr ? nullptr : s->as_plane();
  if (plane == nullptr) return {};
  if (normal.dot(plane->frame.z) < 0.0) normal = -normal;
  const Point3 old_x = plane->frame.x;
  plane->frame = geom::Frame::from_origin_normal(sum / static_cast<double>(count), normal, old_x);
  return {};
}

}  // namespace

kit::Result<void, KernelError> face_remap(Model& m, FaceHandle face, PointMap map) {
  const Face* f = m.faces.get(face);
  if (f == nullptr) return kit::Err(topo_error("face_remap: tanımsız yüz"));
  if (!is_planar(m, face)) return kit::Err(topo_error("face_remap: yalnız düzlemsel yüz düzenlenebilir"));
  OrderedSet<EdgeHandle> E;
  for (LoopHandle lp : f->loops) {
    if (!m.loops.contains(lp)) continue;
    for (CoedgeHandle c : m.loop_coedges(lp)) {
      if (const Coedge* ce = m.coedges.get(c)) E.add(ce->edge);
    }
  }
  if (E.items.empty()) return kit::Err(topo_error("face_remap: yüzün köşesi yok"));
  OrderedSet<VertexHandle> V;
  for (EdgeHandle eh : E.items) {
    if (const Edge* e = m.edges.get(eh)) {
      V.add(e->start);
      V.add(e->end);
    }
  }
  if (V.items.empty()) return kit::Err(topo_error("face_remap: yüzün köşesi yok"));
  OrderedSet<FaceHandle> F;
  OrderedSet<EdgeHandle> A;
  F.add(face);
  for (VertexHandle vh : V.items) {
    const Vertex* v = m.vertices.get(vh);
    if (v == nullptr) continue;
    for (CoedgeHandle c : v->coedges) {
      const Coedge* ce = m.coedges.get(c);
      if (ce == nullptr) continue;
      A.add(ce->edge);
      if (ce->loop_owner) {
        if (const Loop* l = m.loops.get(*ce->loop_owner)) F.add(l->face);
      }
    }
  }
  for (FaceHandle g : F.items) {
    if (!is_planar(m, g)) return kit::Err(topo_error("face_remap: komşu eğri yüzey bu düzenleme ile uyumlanamaz"));
  }
  std::vector<std::pair<VertexHandle, Point3>> moved;
  for (VertexHandle vh : V.items) {
    if (const Vertex* v = m.vertices.get(vh)) moved.emplace_back(vh, map(v->point));
  }
  for (const auto& [vh, p] : moved) m.vertices.get_mut(vh)->point = p;
  for (FaceHandle g : F.items) KIT_TRY(refit_plane(m, g));
  for (EdgeHandle eh : A.items) {
    const Edge* e = m.edges.get(eh);
    if (e == nullptr) continue;
    const Vertex* s = m.vertices.get(e->start);
    const Vertex* t = m.vertices.get(e->end);
    if (s == nullptr || t == nullptr) continue;
    const Point3 d = t->point - s->point;
    if (d.length() <= kZeroLength) return kit::Err(topo_error("face_remap: kenar sıfır uzunluğa indi"));
    geom::Curve* c = m.curves.get_mut(e->curve);
    geom::Line* line = c == nullptr ? nullptr : c->as_line();
    if (line == nullptr) return kit::Err(topo_error("face_remap: taşınan kenar eğri taşıyor — desteklenmiyor"));
    line->origin = s->point;
    line->direction = d / d.length();
  }
  return {};
}

kit::Result<void, KernelError> move_planar_face(Model& m, FaceHandle face, double distance) {
  const Face* f = m.faces.get(face);
  if (f == nullptr) return kit::Err(topo_error("face: tanımsız yüz"));
  const geom::Surface* s = m.surfaces.get(f->surface);
  const geom::Plane* plane = s == nullptr ? nullptr : s->as_plane();
  if (plane == nullptr) return kit::Err(topo_error("yalnız düzlemsel yüzler destekleniyor"));
  const Point3 normal = f->same_sense ? plane->frame.z : -plane->frame.z;
  const Point3 shift = normal * distance;
  auto map = [shift](Point3 p) { return p + shift; };
  return face_remap(m, face, map);
}

kit::Result<void, KernelError> face_rotate(Model& m, FaceHandle face, Point3 axis_point, Point3 axis_dir,
                                           double angle) {
  const double len = axis_dir.length();
  if (len <= kZeroLength) return kit::Err(topo_error("face_rotate: eksen sıfır uzunluklu"));
  const Point3 u = axis_dir / len;
  const double c = std::cos(angle), s = std::sin(angle);
  auto map = [&](Point3 p) {
    const Point3 d = p - axis_point;
    return axis_point + d * c + u.cross(d) * s + u * ((1 - c) * u.dot(d));
  };
  return face_remap(m, face, map);
}

}  // namespace hovik::topo
