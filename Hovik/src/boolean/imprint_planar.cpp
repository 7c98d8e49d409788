// Imprint of the straight lines along which planar faces of two bodies cross.
#include <hovik/boolean/face_class.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/boolean/imprint_detail.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace hovik::boolean {
namespace {

const geom::Plane* face_plane(const topo::Model& model, topo::FaceHandle face) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  return s == nullptr ? nullptr : s->as_plane();
}

// Intervals of the line inside the polygon, counting a crossing through a polygon vertex that
// lies on the line. A vertex within `tol` of the line counts as lying on the positive side, so a
// crossing through it is counted once and an edge along the line not at all. (Skipping every edge
// with an end on the line loses the cut wherever an earlier imprint has put a vertex on the line.)
std::vector<LineInterval> clip_line_through_vertices(Point3 origin, Point3 direction, const geom::Plane& plane,
                                                     std::span<const Point3> polygon, double tol) {
  const std::size_t k = polygon.size();
  if (k < 3) return {};
  const Point3 m = plane.frame.z.cross(direction);
  auto side = [&](Point3 p) { return (p - origin).dot(m); };
  std::vector<double> ts;
  for (std::size_t i = 0; i < k; ++i) {
    const Point3 p = polygon[i], q = polygon[(i + 1) % k];
    const double a = side(p), b = side(q);
    const bool pa = a >= -tol, pb = b >= -tol;
    if (pa == pb) continue;
    // The crossing: the end on the line itself, else the interpolated point.
    Point3 x = p + (q - p) * (a / (a - b));
    if (std::abs(a) <= tol) x = p;
    if (std::abs(b) <= tol) x = q;
    ts.push_back((x - origin).dot(direction));
  }
  std::stable_sort(ts.begin(), ts.end());
  std::vector<LineInterval> out;
  for (std::size_t i = 0; i + 1 < ts.size(); i += 2) {
    if (ts[i + 1] - ts[i] > tol) out.emplace_back(ts[i], ts[i + 1]);
  }
  return out;
}

double outline_distance(Point3 q, std::span<const Point3> poly) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Point3 a = poly[i], ab = poly[(i + 1) % poly.size()] - a;
    const double len2 = ab.length_squared();
    const double t = len2 > 0.0 ? std::clamp((q - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, q.distance(a + ab * t));
  }
  return best;
}

// A cut along a face's existing boundary is no cut of that face; the same cut found twice (from
// two faces of the other body meeting along it) is kept once.
void push_cut(std::vector<PieceEnds>& list, const PieceEnds& seg, std::span<const Point3> outline, double w) {
  if (outline_distance((seg.first + seg.second) * 0.5, outline) <= w) return;
  for (const PieceEnds& s : list) {
    if ((s.first.distance(seg.first) <= w && s.second.distance(seg.second) <= w) ||
        (s.first.distance(seg.second) <= w && s.second.distance(seg.first) <= w)) {
      return;
    }
  }
  list.push_back(seg);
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
      const auto ia = clip_line_through_vertices(origin, dir, *pa, outline_a, w);
      const auto ib = clip_line_through_vertices(origin, dir, *pb, outline_b, w);
      for (const auto& [a0, a1] : ia) {
        for (const auto& [b0, b1] : ib) {
          const double lo = std::max(a0, b0), hi = std::min(a1, b1);
          if (hi - lo <= w) continue;
          const PieceEnds seg{origin + dir * lo, origin + dir * hi};
          push_cut(segments[fa], seg, outline_a, w);
          push_cut(segments[fb], seg, outline_b, w);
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
