// Face outlines, line clipping against an outline, and the parts of one coplanar outline that run
// inside another.
#include <hovik/boolean/imprint.hpp>
#include <hovik/tess/edge_sampler.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hovik::boolean {
namespace {

double segment_distance(Point3 q, Point3 a, Point3 b) {
  const Point3 ab = b - a;
  const double len2 = ab.length_squared();
  const double t = len2 > 0.0 ? std::clamp((q - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
  return q.distance(a + ab * t);
}

double polygon_distance(Point3 q, std::span<const Point3> poly) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < poly.size(); ++i) best = std::min(best, segment_distance(q, poly[i], poly[(i + 1) % poly.size()]));
  return best;
}

enum class PieceState : std::uint8_t { None, EndsInside, ReachesEnd };

struct BoundaryPiece {
  Point3 start, end;
  bool starts_inside = false;
  PieceState state = PieceState::None;
};

}  // namespace

std::vector<Point3> face_boundary_points(const topo::Model& model, topo::FaceHandle face, BoundarySampling sampling) {
  const topo::Face* f = model.faces.get(face);
  if (f == nullptr || f->loops.empty() || !model.loops.contains(f->loops.front())) return {};
  const tess::TessOptions opts{.chord_tolerance = 0.01, .angle_tolerance = 0.1, .crease_angle = 0.2617994,
                               .min_segments = 1, .max_points = 512};
  std::vector<Point3> out;
  for (topo::CoedgeHandle c : model.loop_coedges(f->loops.front())) {
    const topo::Coedge* ce = model.coedges.get(c);
    if (ce == nullptr) continue;
    const topo::Edge* e = model.edges.get(ce->edge);
    if (e == nullptr) continue;
    const topo::Vertex* start = model.vertices.get(ce->sense ? e->start : e->end);
    if (start == nullptr) continue;
    out.push_back(start->point);
    if (sampling != BoundarySampling::WithCurves) continue;
    const geom::Curve* curve = model.curves.get(e->curve);
    if (curve == nullptr || curve->kind_index() == geom::CurveKind::Line) continue;
    const topo::Vertex* vs = model.vertices.get(e->start);
    const topo::Vertex* ve = model.vertices.get(e->end);
    std::vector<Point3> s = tess::sample_edge(*curve, vs ? std::optional(vs->point) : std::nullopt,
                                              ve ? std::optional(ve->point) : std::nullopt, opts);
    if (!ce->sense) std::reverse(s.begin(), s.end());
    if (s.size() >= 3) out.insert(out.end(), s.begin() + 1, s.end() - 1);
  }
  return out;
}

std::vector<LineInterval> clip_line_to_polygon(Point3 origin, Point3 direction, const geom::Plane& plane,
                                               std::span<const Point3> polygon, double e) {
  const std::size_t k = polygon.size();
  if (k < 3) return {};
  const Point3 m = plane.frame.z.cross(direction);
  std::vector<double> ts;
  for (std::size_t i = 0; i < k; ++i) {
    const Point3 p = polygon[i], q = polygon[(i + 1) % k];
    const double a = (p - origin).dot(m), b = (q - origin).dot(m);
    if ((a > e && b < -e) || (a < -e && b > e)) {
      const Point3 x = p + (q - p) * (a / (a - b));
      ts.push_back((x - origin).dot(direction));
    }
  }
  std::stable_sort(ts.begin(), ts.end());
  std::vector<LineInterval> out;
  for (std::size_t i = 0; i + 1 < ts.size(); i += 2) {
    if (ts[i + 1] - ts[i] > e) out.emplace_back(ts[i], ts[i + 1]);
  }
  return out;
}

std::vector<std::vector<Point3>> coplanar_boundary_chains(std::span<const Point3> region,
                                                          std::span<const Point3> boundary, const geom::Plane& plane,
                                                          double e) {
  const std::size_t n = boundary.size();
  if (region.size() < 3 || n < 3) return {};
  std::vector<BoundaryPiece> rec(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Point3 b0 = boundary[i], b1 = boundary[(i + 1) % n];
    const double len = b0.distance(b1);
    if (len <= e) continue;
    const Point3 dir = (b1 - b0) / len;
    for (const auto& [t0, t1] : clip_line_to_polygon(b0, dir, plane, region, e)) {
      const double c = std::max(t0, 0.0), f = std::min(t1, len);
      if (f - c <= e) continue;
      rec[i] = {b0 + dir * c, b0 + dir * f, c > e, f < len - e ? PieceState::EndsInside : PieceState::ReachesEnd};
      break;
    }
  }
  // A chain starts where the boundary enters the region through the middle of an edge. It also
  // starts at a boundary corner on the region's outline when the piece leaving that corner runs
  // through the region's interior and no piece leads into the corner: otherwise an edge that
  // crosses the region from outline to outline (two faces sharing a side line) would never be cut.
  auto starts_chain = [&](std::size_t k) {
    const BoundaryPiece& r = rec[k];
    if (r.state == PieceState::None) return false;
    if (r.starts_inside) return true;
    const BoundaryPiece& before = rec[(k + n - 1) % n];
    if (before.state == PieceState::ReachesEnd) return false;
    return polygon_distance((r.start + r.end) * 0.5, region) > e;
  };
  std::vector<std::vector<Point3>> out;
  for (std::size_t k = 0; k < n; ++k) {
    if (!starts_chain(k)) continue;
    std::vector<Point3> chain{rec[k].start};
    std::size_t j = k;
    while (chain.size() < 2 * n + 1) {
      if (rec[j].state == PieceState::None) break;
      chain.push_back(rec[j].end);
      if (rec[j].state == PieceState::EndsInside) break;
      j = (j + 1) % n;
      if (rec[j].state == PieceState::None || starts_chain(j)) break;
    }
    if (chain.size() >= 2) out.push_back(std::move(chain));
  }
  return out;
}

}  // namespace hovik::boolean
