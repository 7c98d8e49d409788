// Stitching selected faces into a new body.
#include <hovik/boolean/assemble.hpp>
#include <hovik/boolean/classify.hpp>
#include <hovik/boolean/face_class.hpp>
#include <hovik/spatial/bvh.hpp>
#include <hovik/tess/face_tess.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace hovik::boolean {
namespace {

using topo::Model;

KernelError topo_error(const char* message) { return KernelError::invalid_topology(message); }

// The merged vertex table. A point merges into the first (lowest-index) stored point within tol;
// a grid of tol-sized cells finds the candidates, so the answer equals a scan of the whole table.
class VertexTable {
 public:
  explicit VertexTable(double tol) : tol_(tol) {}

  std::optional<std::size_t> find(Point3 p) const {
    const Cell c = cell_of(p);
    std::optional<std::size_t> best;
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        for (std::int64_t dz = -1; dz <= 1; ++dz) {
          const auto it = cells_.find(Cell{c.x + dx, c.y + dy, c.z + dz});
          if (it == cells_.end()) continue;
          for (std::size_t i : it->second) {
            if ((!best || i < *best) && points_[i].distance(p) <= tol_) best = i;
          }
        }
      }
    }
    return best;
  }

  std::size_t merge(Model& model, Point3 p) {
    if (const auto i = find(p)) return *i;
    points_.push_back(p);
    handles_.push_back(model.vertices.insert(topo::Vertex{{}, p}));
    cells_[cell_of(p)].push_back(points_.size() - 1);
    return points_.size() - 1;
  }

  Point3 point(std::size_t i) const { return points_[i]; }
  topo::VertexHandle handle(std::size_t i) const { return handles_[i]; }

 private:
  struct Cell {
    std::int64_t x, y, z;
    bool operator==(const Cell&) const = default;
  };
  struct CellHash {
    std::size_t operator()(const Cell& c) const noexcept {
      std::uint64_t h = 1469598103934665603ull;
      for (std::int64_t v : {c.x, c.y, c.z}) h = (h ^ static_cast<std::uint64_t>(v)) * 1099511628211ull;
      return static_cast<std::size_t>(h);
    }
  };
  Cell cell_of(Point3 p) const {
    return {static_cast<std::int64_t>(std::floor(p.x / tol_)), static_cast<std::int64_t>(std::floor(p.y / tol_)),
            static_cast<std::int64_t>(std::floor(p.z / tol_))};
  }

  double tol_;
  std::vector<Point3> points_;
  std::vector<topo::VertexHandle> handles_;
  std::unordered_map<Cell, std::vector<std::size_t>, CellHash> cells_;
};

using PairKey = std::pair<std::size_t, std::size_t>;
struct PairHash {
  std::size_t operator()(const PairKey& k) const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(k.first) << 32) ^ k.second);
  }
};

struct SourceFace {
  std::vector<Point3> outer;
  std::vector<std::vector<Point3>> holes;
  geom::Surface surface;
  bool sense = true;
};

struct EdgeRecord {
  topo::EdgeHandle edge;
  std::size_t start;
};

struct CurveRecord {
  geom::Curve curve;
  bool forward;
};

class Stitcher {
 public:
  Stitcher(Model& model, double tol) : model_(model), table_(tol) {}

  topo::LoopEntry make_edge(std::size_t i, std::size_t j, std::size_t entry) {
    const PairKey key{std::min(i, j), std::max(i, j)};
    EdgeRecord rec;
    if (const auto it = edges_.find(key); it != edges_.end()) {
      rec = it->second;
    } else {
      std::size_t from = key.first, to = key.second;
      geom::Curve curve;
      if (const auto c = curves_.find(key); c != curves_.end()) {
        curve = c->second.curve;
        if (!c->second.forward) std::swap(from, to);
      } else {
        const Point3 a = table_.point(key.first), b = table_.point(key.second);
        const double len = a.distance(b);
        curve = geom::Curve{geom::Line{a, len > 1e-12 ? (b - a) / len : Point3{1, 0, 0}}};
      }
      const topo::CurveHandle ch = model_.curves.insert(std::move(curve));
      const topo::EdgeHandle eh = model_.edges.insert(topo::Edge{{}, ch, table_.handle(from), table_.handle(to)});
      rec = {eh, from};
      edges_.emplace(key, rec);
    }
    uses_[key].push_back(entry);
    return {rec.edge, rec.start == i};
  }

  VertexTable& table() { return table_; }
  std::unordered_map<PairKey, CurveRecord, PairHash>& curves() { return curves_; }
  const std::unordered_map<PairKey, std::vector<std::size_t>, PairHash>& uses() const { return uses_; }

 private:
  Model& model_;
  VertexTable table_;
  std::unordered_map<PairKey, CurveRecord, PairHash> curves_;
  std::unordered_map<PairKey, EdgeRecord, PairHash> edges_;
  std::unordered_map<PairKey, std::vector<std::size_t>, PairHash> uses_;
};

std::size_t find_root(std::vector<std::size_t>& parent, std::size_t a) {
  while (parent[a] != a) {
    parent[a] = parent[parent[a]];
    a = parent[a];
  }
  return a;
}

// Triangles of a component's planar outer polygons, for the nesting test.
std::vector<spatial::Triangle> component_triangles(std::span<const SourceFace> faces, std::span<const std::size_t> members) {
  std::vector<spatial::Triangle> out;
  for (std::size_t e : members) {
    const SourceFace& f = faces[e];
    const geom::Plane* pl = f.surface.as_plane();
    if (pl == nullptr || f.outer.size() < 3) continue;
    const std::vector<kit::Vec2> flat = plane_coords(pl->frame, f.outer);
    for (const auto& t : tess::ear_clip_polygon(flat)) out.push_back({f.outer[t[0]], f.outer[t[1]], f.outer[t[2]]});
  }
  return out;
}

}  // namespace

kit::Result<topo::BodyHandle, KernelError> stitch(Model& model, std::span<const StitchEntry> entries) {
  if (entries.empty()) return kit::Err(topo_error("stitch: dikilecek yüz yok"));
  const double tol = std::max(model.linear_tolerance, 1e-9);
  std::vector<SourceFace> src;
  src.reserve(entries.size());
  for (const StitchEntry& e : entries) {
    auto polys = face_loop_polygons(model, e.face);
    if (polys.empty() || polys.front().size() < 3) return kit::Err(topo_error("stitch: yüz < 3 köşe"));
    const topo::Face* f = model.faces.get(e.face);
    if (f == nullptr) return kit::Err(topo_error("stitch: tanımsız yüz"));
    const geom::Surface* s = model.surfaces.get(f->surface);
    if (s == nullptr) return kit::Err(topo_error("stitch: tanımsız yüzey"));
    SourceFace sf{std::move(polys.front()), {}, *s, e.flip != f->same_sense};
    for (std::size_t i = 1; i < polys.size(); ++i) sf.holes.push_back(std::move(polys[i]));
    src.push_back(std::move(sf));
  }

  Stitcher st(model, tol);
  std::vector<std::vector<std::size_t>> outer_idx;
  outer_idx.reserve(src.size());
  for (const SourceFace& f : src) {
    std::vector<std::size_t> idx;
    idx.reserve(f.outer.size());
    for (const Point3& p : f.outer) idx.push_back(st.table().merge(model, p));
    outer_idx.push_back(std::move(idx));
  }

  const topo::BodyHandle body = model.bodies.insert(topo::Body{{}, std::string("boolean"), std::nullopt});
  const topo::LumpHandle first_lump = model.lumps.insert(topo::Lump{{}, body});
  const topo::ShellHandle first_shell = model.shells.insert(topo::Shell{{}, first_lump, true});

  // Curved source edges whose ends are both outer-loop vertices keep their curve.
  for (const StitchEntry& e : entries) {
    const topo::Face* f = model.faces.get(e.face);
    for (topo::LoopHandle lh : f->loops) {
      for (topo::CoedgeHandle c : model.loop_coedges(lh)) {
        const topo::Coedge* ce = model.coedges.get(c);
        const topo::Edge* edge = ce == nullptr ? nullptr : model.edges.get(ce->edge);
        if (edge == nullptr) continue;
        const geom::Curve* curve = model.curves.get(edge->curve);
        const topo::Vertex* vs = model.vertices.get(edge->start);
        const topo::Vertex* ve = model.vertices.get(edge->end);
        if (curve == nullptr || curve->kind_index() == geom::CurveKind::Line || vs == nullptr || ve == nullptr) continue;
        const auto is = st.table().find(vs->point), ie = st.table().find(ve->point);
        if (!is || !ie) continue;
        st.curves().try_emplace(PairKey{std::min(*is, *ie), std::max(*is, *ie)}, CurveRecord{*curve, *ie >= *is});
      }
    }
  }

  std::vector<topo::FaceHandle> made(src.size());
  for (std::size_t k = 0; k < src.size(); ++k) {
    const std::vector<std::size_t>& idx = outer_idx[k];
    std::vector<topo::LoopEntry> outer;
    for (std::size_t p = 0; p < idx.size(); ++p) {
      const std::size_t i = idx[p], j = idx[(p + 1) % idx.size()];
      if (i == j) return kit::Err(topo_error("stitch: dejenere sınır kenarı"));
      outer.push_back(st.make_edge(i, j, k));
    }
    const topo::SurfaceHandle sh = model.surfaces.insert(src[k].surface);
    const topo::FaceHandle fh = model.faces.insert(topo::Face{{}, first_shell, sh, src[k].sense});
    KIT_TRY_ASSIGN(const topo::LoopHandle outer_loop, model.add_loop(fh, outer));
    model.faces.get_mut(fh)->loops.push_back(outer_loop);
    for (const std::vector<Point3>& hole : src[k].holes) {
      std::vector<topo::LoopEntry> ring;
      for (std::size_t p = 0; p < hole.size(); ++p) {
        const std::size_t i = st.table().merge(model, hole[p]);
        const std::size_t j = st.table().merge(model, hole[(p + 1) % hole.size()]);
        if (i != j) ring.push_back(st.make_edge(i, j, k));
      }
      if (ring.size() < 3) continue;
      KIT_TRY_ASSIGN(const topo::LoopHandle hole_loop, model.add_loop(fh, ring));
      model.faces.get_mut(fh)->loops.push_back(hole_loop);
    }
    made[k] = fh;
  }

  // Shells: faces joined through shared edges.
  std::vector<std::size_t> parent(src.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
  for (const auto& [key, users] : st.uses()) {
    for (std::size_t u = 0; u + 1 < users.size(); ++u) {
      const std::size_t ra = find_root(parent, users[u]), rb = find_root(parent, users[u + 1]);
      if (ra != rb) parent[ra] = rb;
    }
  }
  std::vector<std::vector<std::size_t>> components;
  std::unordered_map<std::size_t, std::size_t> component_of_root;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const std::size_t r = find_root(parent, i);
    auto [it, fresh] = component_of_root.try_emplace(r, components.size());
    if (fresh) components.emplace_back();
    components[it->second].push_back(i);
  }
  std::vector<topo::ShellHandle> shells;
  for (std::size_t c = 0; c < components.size(); ++c) {
    const topo::ShellHandle sh = c == 0 ? first_shell : model.shells.insert(topo::Shell{{}, first_lump, true});
    shells.push_back(sh);
    std::vector<topo::FaceHandle> faces;
    for (std::size_t e : components[c]) {
      model.faces.get_mut(made[e])->shell = sh;
      faces.push_back(made[e]);
    }
    model.shells.get_mut(sh)->faces = std::move(faces);
  }

  // Nesting: a shell whose probe point lies inside another shell's planar faces is a void of it.
  const std::size_t nc = components.size();
  std::vector<std::vector<spatial::Triangle>> tris(nc);
  for (std::size_t c = 0; c < nc; ++c) tris[c] = component_triangles(src, components[c]);
  struct Nesting {
    bool inside = false;
    std::size_t container = 0;
  };
  std::vector<Nesting> nest(nc);
  const Point3 ray = kClassifyRays[0];
  for (std::size_t i = 0; i < nc && nc > 1; ++i) {
    const Point3 probe = src[components[i].front()].outer.front();
    for (std::size_t k = 0; k < nc; ++k) {
      if (k == i) continue;
      std::size_t hits = 0;
      for (const spatial::Triangle& t : tris[k]) hits += spatial::ray_triangle(probe, ray, t).has_value() ? 1 : 0;
      if (hits % 2 == 1) {
        nest[i] = {true, k};
        break;
      }
    }
  }
  std::vector<topo::LumpHandle> lumps;
  std::vector<std::optional<topo::LumpHandle>> lump_of(nc);
  for (std::size_t c = 0; c < nc; ++c) {
    if (nest[c].inside) continue;
    const topo::LumpHandle lh = lumps.empty() ? first_lump : model.lumps.insert(topo::Lump{{}, body});
    lump_of[c] = lh;
    model.shells.get_mut(shells[c])->lump = lh;
    model.lumps.get_mut(lh)->shells.push_back(shells[c]);
    lumps.push_back(lh);
  }
  for (std::size_t c = 0; c < nc; ++c) {
    if (!nest[c].inside) continue;
    std::size_t top = nest[c].container;
    for (std::size_t step = 0; step < nc && nest[top].inside; ++step) top = nest[top].container;
    topo::LumpHandle lh;
    if (lump_of[top]) {
      lh = *lump_of[top];
    } else {
      lh = lumps.empty() ? first_lump : model.lumps.insert(topo::Lump{{}, body});
      lump_of[top] = lh;
      lumps.push_back(lh);
    }
    model.shells.get_mut(shells[c])->lump = lh;
    model.lumps.get_mut(lh)->shells.push_back(shells[c]);
  }
  model.bodies.get_mut(body)->lumps = std::move(lumps);
  return body;
}

}  // namespace hovik::boolean
