#include <dunmo/feature/facet_body.hpp>

#include <hovik/geom/frame.hpp>
#include <kit/assert.hpp>

#include <unordered_map>

namespace dunmo::feature::detail {

using namespace hovik::topo;
using hovik::geom::Frame;

Point3 unit_or(Point3 v, Point3 fallback) {
  const double len = v.length();
  return len > 1e-30 ? v / len : fallback;
}

kit::Result<BodyHandle, hovik::KernelError> build_facet_body(Model& model, std::span<const Point3> positions,
                                                            std::span<const Facet> facets,
                                                            const FacetBodySpec& spec) {
  const BodyHandle body = model.bodies.insert(Body{{}, spec.name, std::nullopt});
  const LumpHandle lump = model.lumps.insert(Lump{{}, body});
  const ShellHandle shell = model.shells.insert(Shell{{}, lump, spec.closed});

  std::vector<VertexHandle> vertices;
  vertices.reserve(positions.size());
  for (const Point3& p : positions) vertices.push_back(model.vertices.insert(Vertex{{}, p}));

  std::unordered_map<std::uint64_t, EdgeHandle> edge_of_pair;
  edge_of_pair.reserve(positions.size() * 2);
  std::vector<FaceHandle> faces;
  faces.reserve(facets.size());
  std::vector<LoopEntry> entries;
  for (const Facet& facet : facets) {
    const std::size_t m = facet.corners.size();
    entries.clear();
    Point3 centroid;
    for (std::size_t k = 0; k < m; ++k) {
      const std::uint32_t a = facet.corners[k];
      const std::uint32_t b = facet.corners[(k + 1) % m];
      const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
      const std::uint64_t key = (static_cast<std::uint64_t>(lo) << 32) | hi;
      auto it = edge_of_pair.find(key);
      if (it == edge_of_pair.end()) {
        // A zero-length edge (two corners on one position) gets an arbitrary unit direction
        // rather than the NaN of 0/0.
        const Point3 dir = unit_or(positions[hi] - positions[lo], {1, 0, 0});
        const CurveHandle curve =
            model.curves.insert(hovik::geom::Curve{hovik::geom::Line{positions[lo], dir}});
        const EdgeHandle edge = model.edges.insert(Edge{{}, curve, vertices[lo], vertices[hi]});
        it = edge_of_pair.emplace(key, edge).first;
      }
      entries.push_back(LoopEntry{it->second, b >= a});
      centroid += positions[a];
    }
    if (m > 0) centroid = centroid / static_cast<double>(m);
    const Frame frame = Frame::from_origin_normal(centroid, facet.normal);
    const SurfaceHandle surface = model.surfaces.insert(hovik::geom::Surface{hovik::geom::Plane{frame}});
    const FaceHandle face = model.faces.insert(Face{{}, shell, surface, true});
    auto loop = model.add_loop(face, entries);
    if (!loop) {
      KIT_CHECK_MSG(spec.loop_invariant.empty(), spec.loop_invariant);
      return kit::Err(std::move(loop).error());
    }
    Face* f = model.faces.get_mut(face);
    KIT_CHECK_MSG(f != nullptr, "just inserted face");
    f->loops.push_back(*loop);
    faces.push_back(face);
  }

  Shell* s = model.shells.get_mut(shell);
  KIT_CHECK_MSG(s != nullptr, "just inserted shell");
  s->faces = std::move(faces);
  Lump* l = model.lumps.get_mut(lump);
  KIT_CHECK_MSG(l != nullptr, "just inserted lump");
  l->shells = {shell};
  Body* b = model.bodies.get_mut(body);
  KIT_CHECK_MSG(b != nullptr, "just inserted body");
  b->lumps = {lump};
  return body;
}

}  // namespace dunmo::feature::detail
