// Imprint of the curves along which two bodies meet where at least one surface is curved.
#include <hovik/boolean/face_class.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/boolean/imprint_detail.hpp>
#include <hovik/boolean/marching.hpp>
#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

namespace hovik::boolean {
namespace {

using topo::FaceHandle;
using topo::Model;

constexpr std::size_t kSharedSamples = 32;  // points per intersection curve, shared by both bodies

std::int64_t quantise(double x, double q) { return kit::saturating_cast<std::int64_t>(std::round(x / q)); }

Point3 sign_normalised(Point3 d) {
  for (double c : {d.x, d.y, d.z}) {
    if (std::abs(c) > 1e-9) return c < 0 ? d * -1.0 : d;
  }
  return d;
}

bool imprint_debug() { return kit::env::get("HOVIK_IMPRINT_DEBUG").has_value(); }

// The surface points into the model's arena: valid while grouping and clipping, before any edit.
struct SurfaceGroup {
  const geom::Surface* surface;
  std::vector<FaceHandle> faces;
};

// Groups in the order their keys were first met, so the pairing order never depends on hashing.
struct GroupTable {
  std::map<std::vector<std::int64_t>, std::size_t> index;
  std::vector<SurfaceGroup> groups;
};

GroupTable group_faces(const Model& model, std::span<const FaceHandle> faces, double v) {
  GroupTable t;
  for (FaceHandle fh : faces) {
    const topo::Face* f = model.faces.get(fh);
    const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
    if (s == nullptr) continue;
    auto key = surface_group_key(*s, f->surface.index, v);
    auto [it, fresh] = t.index.try_emplace(std::move(key), t.groups.size());
    if (fresh) t.groups.push_back({s, {}});
    t.groups[it->second].faces.push_back(fh);
  }
  return t;
}

using CurveCache = std::map<std::array<std::int64_t, 9>, std::vector<Point3>>;
using PieceMap = std::unordered_map<FaceHandle, std::vector<CurveSegment>>;

const std::vector<Point3>& cached_samples(const CurveCache& cache, const geom::Curve& curve, double v,
                                          std::vector<Point3>& scratch) {
  if (const auto it = cache.find(curve_key(curve, v)); it != cache.end()) return it->second;
  scratch = sample_curve(curve, kSharedSamples);
  return scratch;
}

// A traced curve lies on the two surfaces only to its fitting accuracy, so the points where it
// leaves faces of one body and of the other may sit apart along the true intersection by more than
// the model tolerance. Moving each end onto both surfaces exactly (minimum-norm Newton steps, far
// below the tracer's own acceptance) makes ends that stand for one point coincide. The point is
// kept when the iteration does not settle.
Point3 polish_on_both(const geom::Surface& s1, const geom::Surface& s2, Point3 p) {
  Point3 q = p;
  for (int it = 0; it < 20; ++it) {
    const double f1 = implicit_value(s1, q), f2 = implicit_value(s2, q);
    const Point3 g1 = implicit_normal(s1, q), g2 = implicit_normal(s2, q);
    const double a11 = g1.dot(g1), a12 = g1.dot(g2), a22 = g2.dot(g2);
    const double det = a11 * a22 - a12 * a12;
    if (!(std::abs(det) > 1e-20)) return p;
    const double l1 = (a22 * f1 - a12 * f2) / det, l2 = (a11 * f2 - a12 * f1) / det;
    const Point3 step = (g1 * l1 + g2 * l2) * -1.0;
    q += step;
    if (!q.is_finite()) return p;
    if (step.length() < 1e-14) break;
  }
  return q.distance(p) < 1e-3 ? q : p;
}

// Parameter of a point along a closed conic or a B-spline's domain, for ordering samples.
double sample_parameter(const geom::Curve& curve, Point3 p) {
  double t = curve.parameter_of(p);
  if (curve.kind_index() != geom::CurveKind::BSpline && t < 0.0) t += 2.0 * std::numbers::pi;
  return t;
}

// Every piece end on the curve, from faces of either body, becomes a point of the shared sample
// (replacing a sample within 10 v of it), so the polylines cut into both bodies have the same
// vertices wherever one body's faces split the curve and the other's do not.
void add_piece_ends(std::vector<Point3>& samples, const geom::Curve& curve, std::span<const Point3> ends, double v) {
  if (samples.size() < 3) return;
  std::vector<std::pair<double, Point3>> list;
  list.reserve(samples.size() + ends.size());
  for (const Point3& p : samples) list.emplace_back(sample_parameter(curve, p), p);
  if (curve.kind_index() != geom::CurveKind::BSpline) list.front().first = 0.0;
  for (const Point3& e : ends) {
    auto near = std::find_if(list.begin(), list.end(), [&](const auto& q) { return q.second.distance(e) <= 10 * v; });
    if (near != list.end()) {
      near->second = e;
      continue;
    }
    list.emplace_back(sample_parameter(curve, e), e);
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  samples.clear();
  for (const auto& [t, p] : list) samples.push_back(p);
}

std::string point_text(Point3 p) { return kit::fixed(p.x, 2) + "," + kit::fixed(p.y, 2) + "," + kit::fixed(p.z, 2); }

// One open chain of face pieces, placed on whichever candidate face holds it.
kit::Result<FaceHandle, KernelError> imprint_chain_curved(Model& model, std::span<const CurveSegment> pieces,
                                                          std::span<const FaceHandle> candidates, FaceHandle face,
                                                          std::span<const Point3> chain, const CurveCache& cache,
                                                          double v, FaceHandle& chosen) {
  const Point3 first = chain.front(), last = chain.back();
  const CurveSegment* piece = nullptr;
  for (const CurveSegment& p : pieces) {
    if ((p.start.distance(first) <= v && p.end.distance(last) <= v) ||
        (p.end.distance(first) <= v && p.start.distance(last) <= v)) {
      piece = &p;
      break;
    }
  }
  std::vector<Point3> pts(chain.begin(), chain.end());
  std::vector<std::optional<geom::Curve>> curves;
  if (piece != nullptr) {
    std::vector<Point3> scratch;
    const std::vector<Point3>& s = cached_samples(cache, piece->curve, v, scratch);
    const std::size_t m = s.size();
    if (chain.size() == 2 && m >= 3) {
      auto nearest = [&](Point3 q) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < m; ++i) {
          if (s[i].distance(q) < s[best].distance(q)) best = i;
        }
        return best;
      };
      const std::size_t ia = nearest(first), ib = nearest(last);
      pts = {first};
      if (ia != ib) {
        const std::size_t fwd = (m + ib - ia) % m, bwd = (m + ia - ib) % m;
        // The way round that runs over the face; the shorter one when that does not decide (a
        // piece may cover more than half of a closed curve).
        const bool fwd_on = fwd >= 2 && point_on_face(model, face, s[(ia + fwd / 2) % m]);
        const bool bwd_on = bwd >= 2 && point_on_face(model, face, s[(ia + m - bwd / 2) % m]);
        const bool forward = fwd_on != bwd_on ? fwd_on : fwd <= bwd;
        const std::size_t g = forward ? fwd : bwd;
        for (std::size_t j = 1; g >= 2 && j < g; ++j) {
          const Point3 q = s[forward ? (ia + j) % m : (ia + m - j) % m];
          if (q.distance(first) > 10 * v && q.distance(last) > 10 * v) pts.push_back(q);
        }
      }
      pts.push_back(last);
    }
    // One edge along the exact curve. Not for B-splines: a closed one's edge between two near
    // points could be sampled the long way round across the curve's closure.
    if (pts.size() == 2 && piece->curve.kind_index() != geom::CurveKind::BSpline) {
      curves.emplace_back(detail::conic_for_arc(piece->curve, pts[0], pts[1]));
    }
  }
  if (curves.empty()) curves.assign(pts.size() - 1, std::nullopt);

  double length = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) length += pts[i].distance(pts[i + 1]);
  const double radius = std::max(length * 0.05, 10 * v);

  const double t = std::max(model.linear_tolerance, 1e-7);
  std::optional<FaceHandle> pick;
  for (FaceHandle c : candidates) {
    const topo::Face* f = model.faces.get(c);
    if (f == nullptr || f->loops.empty()) continue;
    if (loop_holds_point(model, f->loops.front(), pts.front(), t) &&
        loop_holds_point(model, f->loops.front(), pts.back(), t)) {
      pick = c;
      break;
    }
  }
  if (!pick) {
    const std::size_t q = (pts.size() - 1) / 2;
    const Point3 mid = (pts[q] + pts[std::min(q + 1, pts.size() - 1)]) * 0.5;
    for (FaceHandle c : candidates) {
      if (point_on_face(model, c, mid)) {
        pick = c;
        break;
      }
    }
  }
  chosen = pick.value_or(face);
  pts.front() = snap_to_loop(model, chosen, pts.front(), radius);
  pts.back() = snap_to_loop(model, chosen, pts.back(), radius);
  KIT_TRY_ASSIGN(const topo::SplitFaceResult split, detail::insert_chain(model, chosen, pts, curves));
  return split.face;
}

kit::Result<std::uint32_t, KernelError> insert_face_pieces(Model& model, FaceHandle face,
                                                           std::span<const CurveSegment> pieces,
                                                           const CurveCache& cache, double v) {
  std::vector<PieceEnds> ends;
  ends.reserve(pieces.size());
  for (const CurveSegment& p : pieces) ends.emplace_back(p.start, p.end);
  KIT_TRY_ASSIGN(ImprintChains chains, build_chains(ends, v));
  const bool debug = imprint_debug();
  if (debug) {
    kit::diag::eprintln("imprint {}: {} segment → {} açık, {} kapalı zincir", face.to_string(), pieces.size(),
                        chains.open.size(), chains.closed.size());
    for (std::size_t k = 0; k < chains.open.size(); ++k) {
      const auto& c = chains.open[k];
      kit::diag::eprintln("  açık {}: {} nokta ({})→({})", k, c.size(), point_text(c.front()), point_text(c.back()));
    }
  }
  std::uint32_t count = 0;
  for (const std::vector<Point3>& closed : chains.closed) {
    // The piece of this face that runs along the chain supplies the hole's curve.
    const CurveSegment* piece = &pieces.front();
    for (const CurveSegment& p : pieces) {
      if (std::any_of(closed.begin(), closed.end(), [&](Point3 q) { return q.distance(p.start) <= v; })) {
        piece = &p;
        break;
      }
    }
    std::vector<Point3> scratch;
    std::vector<Point3> pts = cached_samples(cache, piece->curve, v, scratch);
    if (pts.size() < 3) continue;
    geom::Curve curve = piece->curve;
    if (detail::hole_runs_clockwise(model, face, pts)) {
      std::reverse(pts.begin(), pts.end());
      curve = detail::reversed_conic(curve);
    }
    const std::vector<std::optional<geom::Curve>> curves(pts.size(), curve);
    KIT_TRY(topo::add_hole_curved(model, face, pts, curves));
    ++count;
  }
  std::vector<FaceHandle> candidates{face};
  for (const std::vector<Point3>& chain : chains.open) {
    FaceHandle chosen = face;
    auto placed = imprint_chain_curved(model, pieces, candidates, face, chain, cache, v, chosen);
    if (!placed) {
      if (imprint_debug()) {
        kit::diag::eprintln("  imprint_chain_curved {} HATA: {}", chosen.to_string(), placed.error().debug());
      }
      continue;
    }
    candidates.push_back(*placed);
    ++count;
  }
  return count;
}

}  // namespace

std::vector<std::int64_t> surface_group_key(const geom::Surface& surface, std::uint32_t surface_index, double tol) {
  const double q = 10.0 * std::max(tol, 1e-9);
  auto qz = [&](double x) { return quantise(x, q); };
  switch (surface.kind_index()) {
    case geom::SurfaceKind::Plane: {
      const auto& p = std::get<geom::Plane>(surface.kind);
      const Point3 n = sign_normalised(p.frame.z);
      return {3, qz(n.x), qz(n.y), qz(n.z), qz(p.frame.origin.dot(n))};
    }
    case geom::SurfaceKind::Cylinder: {
      const auto& c = std::get<geom::Cylinder>(surface.kind);
      const Point3 a = sign_normalised(c.frame.z);
      const Point3 o = c.frame.origin - a * c.frame.origin.dot(a);
      return {2, qz(o.x), qz(o.y), qz(o.z), qz(a.x), qz(a.y), qz(a.z), qz(c.radius)};
    }
    case geom::SurfaceKind::Sphere: {
      const auto& s = std::get<geom::Sphere>(surface.kind);
      const Point3 c = s.frame.origin;
      return {1, qz(c.x), qz(c.y), qz(c.z), qz(s.radius)};
    }
    case geom::SurfaceKind::Torus: {
      const auto& t = std::get<geom::Torus>(surface.kind);
      const Point3 c = t.frame.origin, a = sign_normalised(t.frame.z);
      return {4, qz(c.x), qz(c.y), qz(c.z), qz(a.x), qz(a.y), qz(a.z), qz(t.major_radius), qz(t.minor_radius)};
    }
    case geom::SurfaceKind::Cone:
    case geom::SurfaceKind::BSpline:
      return {5, static_cast<std::int64_t>(surface_index)};
  }
  return {5, static_cast<std::int64_t>(surface_index)};
}

std::array<std::int64_t, 9> curve_key(const geom::Curve& curve, double tol) {
  const std::vector<Point3> s = sample_curve(curve, 8);
  const double q = std::max(tol, 1e-9);
  std::array<std::int64_t, 9> key{};
  const std::size_t n = s.size();
  const std::array<std::size_t, 3> idx{0, n / 3, (2 * n) / 3};
  for (std::size_t k = 0; k < 3; ++k) {
    if (idx[k] >= n) continue;
    const Point3 p = s[idx[k]];
    key[3 * k] = quantise(p.x, q);
    key[3 * k + 1] = quantise(p.y, q);
    key[3 * k + 2] = quantise(p.z, q);
  }
  return key;
}

std::vector<Point3> sample_curve(const geom::Curve& curve, std::size_t n) {
  std::vector<Point3> out;
  switch (curve.kind_index()) {
    case geom::CurveKind::Line:
      return out;
    case geom::CurveKind::Circle:
    case geom::CurveKind::Ellipse:
      for (std::size_t i = 0; i < n; ++i) {
        out.push_back(curve_point_at(curve, 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
      }
      return out;
    case geom::CurveKind::BSpline: {
      const auto& b = std::get<geom::BSplineCurve>(curve.kind);
      const auto knots = b.knots();
      const std::size_t p = b.degree(), cn = b.control_points().size();
      if (knots.size() <= cn) return out;
      const double t0 = knots[p], t1 = knots[cn];
      for (std::size_t i = 0; i < n; ++i) {
        out.push_back(b.evaluate(t0 + static_cast<double>(i) * (t1 - t0) / static_cast<double>(n)).point);
      }
      return out;
    }
  }
  return out;
}

void push_unique_segment(std::vector<CurveSegment>& list, const CurveSegment& piece, double tol) {
  if (piece.start.distance(piece.end) <= tol) return;
  for (const CurveSegment& s : list) {
    if ((s.start.distance(piece.start) <= tol && s.end.distance(piece.end) <= tol) ||
        (s.start.distance(piece.end) <= tol && s.end.distance(piece.start) <= tol)) {
      return;
    }
  }
  list.push_back(piece);
}

bool loop_holds_point(const Model& model, topo::LoopHandle loop, Point3 point, double tol) {
  if (!model.loops.contains(loop)) return false;
  for (topo::CoedgeHandle c : model.loop_coedges(loop)) {
    const topo::Coedge* ce = model.coedges.get(c);
    const topo::Edge* e = ce == nullptr ? nullptr : model.edges.get(ce->edge);
    if (e == nullptr) continue;
    const topo::Vertex* vs = model.vertices.get(e->start);
    const topo::Vertex* ve = model.vertices.get(e->end);
    if (vs == nullptr || ve == nullptr) continue;
    if (point.distance(vs->point) <= tol || point.distance(ve->point) <= tol) return true;
    const geom::Curve* curve = model.curves.get(e->curve);
    if (curve == nullptr) continue;
    if (curve->kind_index() != geom::CurveKind::Line) {
      for (const Point3& q : sample_curve(*curve, 64)) {
        if (q.distance(point) <= tol) return true;
      }
    } else if (vs->point.distance(ve->point) > tol) {
      const Point3 d = ve->point - vs->point;
      const double u = std::clamp((point - vs->point).dot(d) / d.length_squared(), 0.0, 1.0);
      if (point.distance(vs->point + d * u) <= tol) return true;
    }
  }
  return false;
}

Point3 snap_to_loop(const Model& model, FaceHandle face, Point3 point, double radius) {
  Point3 result = point;
  double best = radius;
  const topo::Face* f = model.faces.get(face);
  if (f == nullptr || f->loops.empty() || !model.loops.contains(f->loops.front())) return result;
  auto offer = [&](Point3 x) {
    const double d = point.distance(x);
    if (d < best) {
      best = d;
      result = x;
    }
  };
  for (topo::CoedgeHandle c : model.loop_coedges(f->loops.front())) {
    const topo::Coedge* ce = model.coedges.get(c);
    const topo::Edge* e = ce == nullptr ? nullptr : model.edges.get(ce->edge);
    if (e == nullptr) continue;
    const topo::Vertex* vs = model.vertices.get(e->start);
    const topo::Vertex* ve = model.vertices.get(e->end);
    if (vs == nullptr || ve == nullptr) continue;
    const Point3 s = vs->point, en = ve->point;
    offer(s);
    offer(en);
    const geom::Curve* curve = model.curves.get(e->curve);
    if (curve == nullptr) continue;
    if (curve->kind_index() != geom::CurveKind::Line) {
      std::vector<Point3> candidates;
      if (const auto [on, t] = locate_point(*curve, point, radius); on) {
        candidates.push_back(curve_point_at(*curve, t));
      } else {
        candidates = sample_curve(*curve, 128);
      }
      const std::vector<Point3> coarse = sample_curve(*curve, 32);
      for (const Point3& x : candidates) {
        const bool admitted = x.distance(s) + x.distance(en) <= en.distance(s) + 4 * radius ||
                              std::any_of(coarse.begin(), coarse.end(), [&](Point3 q) { return q.distance(x) <= radius; });
        if (admitted) offer(x);
      }
    } else {
      const Point3 d = en - s;
      if (d.length_squared() > 1e-24) {
        const double u = std::clamp((point - s).dot(d) / d.length_squared(), 0.0, 1.0);
        offer(s + d * u);
      }
    }
  }
  return result;
}

kit::Result<std::uint32_t, KernelError> imprint_curved(Model& model, topo::BodyHandle a, topo::BodyHandle b) {
  const double v = std::max(model.linear_tolerance, 1e-9);
  const double ang = std::max(model.angular_tolerance, 1e-12);
  const std::vector<FaceHandle> faces_a = model.body_faces(a);
  const std::vector<FaceHandle> faces_b = model.body_faces(b);
  const GroupTable groups_a = group_faces(model, faces_a, v);
  const GroupTable groups_b = group_faces(model, faces_b, v);
  PieceMap pieces;
  const geom::Surface* pair_a = nullptr;
  const geom::Surface* pair_b = nullptr;
  auto clip_group = [&](const SurfaceGroup& g, const std::vector<geom::Curve>& curves, BoundarySampling sampling) {
    for (FaceHandle f : g.faces) {
      const std::vector<Point3> boundary = face_boundary_points(model, f, sampling);
      for (const geom::Curve& c : curves) {
        for (CurveSegment s : clip_curve_to_face(c, *g.surface, boundary, v)) {
          if (c.kind_index() == geom::CurveKind::BSpline) {
            s.start = polish_on_both(*pair_a, *pair_b, s.start);
            s.end = polish_on_both(*pair_a, *pair_b, s.end);
          }
          push_unique_segment(pieces[f], s, v);
        }
      }
    }
  };
  for (const SurfaceGroup& ga : groups_a.groups) {
    for (const SurfaceGroup& gb : groups_b.groups) {
      const bool plane_a = ga.surface->kind_index() == geom::SurfaceKind::Plane;
      const bool plane_b = gb.surface->kind_index() == geom::SurfaceKind::Plane;
      if (plane_a && plane_b) continue;
      const std::vector<geom::Curve> curves = march_intersection(*ga.surface, *gb.surface, v, ang);
      if (curves.empty()) continue;
      pair_a = ga.surface;
      pair_b = gb.surface;
      const BoundarySampling sampling = !plane_a && !plane_b ? BoundarySampling::WithCurves : BoundarySampling::VerticesOnly;
      clip_group(ga, curves, sampling);
      clip_group(gb, curves, sampling);
    }
  }
  CurveCache cache;
  std::vector<FaceHandle> order = faces_a;
  order.insert(order.end(), faces_b.begin(), faces_b.end());
  std::map<std::array<std::int64_t, 9>, std::vector<Point3>> piece_ends;
  std::map<std::array<std::int64_t, 9>, geom::Curve> key_curve;
  for (FaceHandle f : order) {
    const auto it = pieces.find(f);
    if (it == pieces.end()) continue;
    for (const CurveSegment& s : it->second) {
      const auto key = curve_key(s.curve, v);
      if (!cache.contains(key)) cache.emplace(key, sample_curve(s.curve, kSharedSamples));
      key_curve.try_emplace(key, s.curve);
      piece_ends[key].push_back(s.start);
      piece_ends[key].push_back(s.end);
    }
  }
  for (auto& [key, samples] : cache) add_piece_ends(samples, key_curve.at(key), piece_ends[key], v);
  std::uint32_t count = 0;
  for (FaceHandle f : order) {
    const auto it = pieces.find(f);
    if (it == pieces.end() || it->second.empty()) continue;
    const std::vector<CurveSegment> list = std::move(it->second);
    pieces.erase(it);  // a face listed twice is cut once
    KIT_TRY_ASSIGN(const std::uint32_t n, insert_face_pieces(model, f, list, cache, v));
    count += n;
  }
  return count;
}

}  // namespace hovik::boolean
