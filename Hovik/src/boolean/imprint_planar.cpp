// Imprint of the straight lines along which planar faces of two bodies cross.
#include <hovik/boolean/face_class.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/boolean/imprint_detail.hpp>

#include <algorithm>
#include <unordered_map>

namespace hovik::boolean {
namespace {

const geom::Plane* face_plane(const topo::Model& model, topo::FaceHandle face) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  return s == nullptr ? nullptr : s->as_plane();
}

// The midpoint of a chain: the mean of its two middle points.
Point3 chain_midpoint(std::span<const Point3> chain) {
  const std::size_t q = (chain.size() - 1) / 2;
  return (chain[q] + chain[std::min(q + 1, chain.size() - 1)]) * 0.5;
}

}  // namespace

kit::Result<std::uint32_t, KernelError> imprint_body(topo::Model& model, topo::BodyHandle a, topo::BodyHandle b) {
  const double w = std::max(model.linear_tolerance, 1e-9);
  const double ang = std::max(model.angular_tolerance, 1e-12);
  const std::vector<topo::FaceHandle> faces_a = model.body_faces(a);
  const std::vector<topo::FaceHandle> faces_b = model.body_faces(b);
  std::unordered_map<topo::FaceHandle, std::vector<PieceEnds>> segments;
  for (topo::FaceHandle fa : faces_a) {
    const geom::Plane* pa = face_plane(model, fa);
    if (pa == nullptr) continue;
    for (topo::FaceHandle fb : faces_b) {
      const geom::Plane* pb = face_plane(model, fb);
      if (pb == nullptr) continue;
      const Point3 na = pa->frame.z, nb = pb->frame.z;
      const Point3 n = na.cross(nb);
      const double n2 = n.length_squared();
      if (n2 <= ang * ang) continue;
      const std::vector<Point3> outline_a = face_boundary_points(model, fa, BoundarySampling::VerticesOnly);
      const std::vector<Point3> outline_b = face_boundary_points(model, fb, BoundarySampling::VerticesOnly);
      const Point3 dir = n / std::sqrt(n2);
      const double da = na.dot(pa->frame.origin), db = nb.dot(pb->frame.origin);
      const Point3 origin = (nb.cross(n) * da + n.cross(na) * db) / n2;
      const auto ia = clip_line_to_polygon(origin, dir, *pa, outline_a, w);
      const auto ib = clip_line_to_polygon(origin, dir, *pb, outline_b, w);
      for (const auto& [a0, a1] : ia) {
        for (const auto& [b0, b1] : ib) {
          const double lo = std::max(a0, b0), hi = std::min(a1, b1);
          if (hi - lo <= w) continue;
          const PieceEnds seg{origin + dir * lo, origin + dir * hi};
          segments[fa].push_back(seg);
          segments[fb].push_back(seg);
        }
      }
    }
  }
  std::uint32_t count = 0;
  std::vector<topo::FaceHandle> order = faces_a;
  order.insert(order.end(), faces_b.begin(), faces_b.end());
  for (topo::FaceHandle face : order) {
    const auto it = segments.find(face);
    if (it == segments.end() || it->second.empty()) continue;
    KIT_TRY_ASSIGN(ImprintChains chains, build_chains(it->second, w));
    segments.erase(it);  // a face listed twice is cut once
    for (std::vector<Point3>& hole : chains.closed) {
      if (detail::hole_runs_clockwise(model, face, hole)) std::reverse(hole.begin(), hole.end());
      KIT_TRY(topo::add_hole(model, face, hole));
      ++count;
    }
    std::vector<topo::FaceHandle> candidates{face};
    for (const std::vector<Point3>& chain : chains.open) {
      const Point3 mid = chain_midpoint(chain);
      topo::FaceHandle chosen = face;
      for (topo::FaceHandle c : candidates) {
        if (point_on_face(model, c, mid)) {
          chosen = c;
          break;
        }
      }
      KIT_TRY_ASSIGN(const topo::SplitFaceResult split, imprint_chain(model, chosen, chain));
      candidates.push_back(split.face);
      ++count;
    }
  }
  return count;
}

}  // namespace hovik::boolean
