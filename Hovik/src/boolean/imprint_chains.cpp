// Chains of imprint pieces and their insertion into a face's outer loop.
#include <hovik/boolean/imprint.hpp>
#include <hovik/boolean/imprint_detail.hpp>
#include <hovik/tolerance.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hovik::boolean {
namespace {

using topo::CoedgeHandle;
using topo::LoopHandle;
using topo::Model;
using topo::VertexHandle;

KernelError topo_error(const char* message) { return KernelError::invalid_topology(message); }

struct Link {
  std::size_t piece;
  std::size_t other;
};

std::size_t node_of(std::vector<Point3>& nodes, Point3 p, double tol) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].distance(p) <= tol) return i;
  }
  nodes.push_back(p);
  return nodes.size() - 1;
}

// Angle of t past `from`, in [0, 2 pi).
double angle_past(double t, double from) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  double d = std::fmod(t - from, kTwoPi);
  if (d < 0) d += kTwoPi;
  return d;
}

// A circle or ellipse edge runs towards increasing angle from its start to its end vertex (the
// direction split_edge and the edge sampler assume); a full turn when the two coincide.
bool conic_edge_holds(const geom::Curve& curve, Point3 point, Point3 edge_start, Point3 edge_end, double e) {
  const auto [on_p, tp] = locate_point(curve, point, e);
  const auto [on_s, ts] = locate_point(curve, edge_start, e);
  const auto [on_e, te] = locate_point(curve, edge_end, e);
  if (!on_p || !on_s || !on_e) return false;
  if (point.distance(edge_start) <= e || point.distance(edge_end) <= e) return false;
  double span = angle_past(te, ts);
  if (span <= 0.0) span = 2.0 * std::numbers::pi;
  const double at = angle_past(tp, ts);
  return at > 0.0 && at < span;
}

}  // namespace

std::pair<bool, double> locate_point(const geom::Curve& curve, Point3 point, double tolerance) {
  double t = 0.0;
  switch (curve.kind_index()) {
    case geom::CurveKind::Line: {
      const auto& l = std::get<geom::Line>(curve.kind);
      t = (point - l.origin).dot(l.direction);
      break;
    }
    case geom::CurveKind::Circle: {
      const auto& c = std::get<geom::Circle>(curve.kind);
      const Point3 d = point - c.frame.origin;
      t = std::atan2(d.dot(c.frame.y), d.dot(c.frame.x));
      break;
    }
    case geom::CurveKind::Ellipse: {
      const auto& c = std::get<geom::Ellipse>(curve.kind);
      const Point3 d = point - c.frame.origin;
      t = std::atan2(d.dot(c.frame.y) / c.minor_radius, d.dot(c.frame.x) / c.major_radius);
      break;
    }
    case geom::CurveKind::BSpline:
      return {false, 0.0};
  }
  return {point.distance(curve_point_at(curve, t)) <= tolerance, t};
}

kit::Result<ImprintChains, KernelError> build_chains(std::span<const PieceEnds> ends, double tol) {
  std::vector<Point3> nodes;
  std::vector<std::pair<std::size_t, std::size_t>> links;
  links.reserve(ends.size());
  for (const auto& [s, e] : ends) {
    const std::size_t a = node_of(nodes, s, tol);
    const std::size_t b = node_of(nodes, e, tol);
    if (a == b) return kit::Err(topo_error("chain: sıfır-uzunluk segment"));
    links.emplace_back(a, b);
  }
  std::vector<std::vector<Link>> adj(nodes.size());
  for (std::size_t i = 0; i < links.size(); ++i) {
    adj[links[i].first].push_back({i, links[i].second});
    adj[links[i].second].push_back({i, links[i].first});
  }
  for (const auto& a : adj) {
    if (a.size() > 2) return kit::Err(topo_error("chain: derece≥3 düğüm (kendiyle-kesişen kesişim)"));
  }
  std::vector<bool> walked(links.size(), false);
  auto next_link = [&](std::size_t node) -> const Link* {
    for (const Link& l : adj[node]) {
      if (!walked[l.piece]) return &l;
    }
    return nullptr;
  };
  ImprintChains out;
  for (std::size_t n = 0; n < nodes.size(); ++n) {
    if (adj[n].size() != 1 || walked[adj[n][0].piece]) continue;
    std::vector<Point3> chain{nodes[n]};
    std::size_t cur = n;
    while (true) {
      const Link* l = next_link(cur);
      if (l == nullptr) break;
      walked[l->piece] = true;
      cur = l->other;
      chain.push_back(nodes[cur]);
      if (adj[cur].size() == 1) break;
    }
    out.open.push_back(std::move(chain));
  }
  while (true) {
    const auto it = std::find(walked.begin(), walked.end(), false);
    if (it == walked.end()) break;
    const std::size_t first = links[static_cast<std::size_t>(it - walked.begin())].first;
    std::vector<Point3> chain{nodes[first]};
    std::size_t cur = first;
    while (true) {
      const Link* l = next_link(cur);
      if (l == nullptr) {
        return kit::Err(topo_error("chain: kapalı loop'da kullanılmamış segment bulunamadı (bozuk topoloji)"));
      }
      walked[l->piece] = true;
      cur = l->other;
      if (cur == first) break;
      chain.push_back(nodes[cur]);
    }
    out.closed.push_back(std::move(chain));
  }
  return out;
}

kit::Result<VertexHandle, KernelError> vertex_on_loop(Model& model, LoopHandle loop, Point3 point) {
  if (!model.loops.contains(loop)) return kit::Err(topo_error("imprint: segment ucu yüz sınırında değil"));
  const std::vector<CoedgeHandle> walk = model.loop_coedges(loop);
  const double e = std::max(model.linear_tolerance, 1e-12);
  for (CoedgeHandle c : walk) {
    const topo::Coedge* ce = model.coedges.get(c);
    if (ce == nullptr) return kit::Err(topo_error("imprint: dangling coedge"));
    if (!model.edges.contains(ce->edge)) return kit::Err(topo_error("imprint: dangling edge"));
    const auto v = model.coedge_start(c);
    if (!v) continue;
    if (const topo::Vertex* vr = model.vertices.get(*v); vr != nullptr && vr->point.distance(point) <= e) return *v;
  }
  for (CoedgeHandle c : walk) {
    const topo::Coedge* ce = model.coedges.get(c);
    if (ce == nullptr) return kit::Err(topo_error("imprint: dangling coedge"));
    const topo::Edge* edge = model.edges.get(ce->edge);
    if (edge == nullptr) return kit::Err(topo_error("imprint: dangling edge"));
    const topo::Vertex* vs = model.vertices.get(edge->start);
    const topo::Vertex* ve = model.vertices.get(edge->end);
    if (vs == nullptr || ve == nullptr) continue;
    const geom::Curve* curve = model.curves.get(edge->curve);
    bool holds = false;
    if (curve != nullptr && (curve->kind_index() == geom::CurveKind::Circle ||
                             curve->kind_index() == geom::CurveKind::Ellipse)) {
      holds = conic_edge_holds(*curve, point, vs->point, ve->point, e);
    } else {
      const Point3 s = vs->point, d = ve->point - vs->point;
      const double len2 = d.length_squared();
      if (len2 <= e * e) continue;
      const double u = (point - s).dot(d) / len2;
      holds = u > 0.0 && u < 1.0 && point.distance(s + d * u) <= e;
    }
    if (holds) {
      KIT_TRY_ASSIGN(const topo::SplitEdgeResult split, topo::split_edge(model, ce->edge, point));
      return split.vertex;
    }
  }
  return kit::Err(topo_error("imprint: segment ucu yüz sınırında değil"));
}

std::optional<CoedgeHandle> coedge_from_vertex(const Model& model, LoopHandle loop, VertexHandle vertex) {
  if (!model.loops.contains(loop)) return std::nullopt;
  for (CoedgeHandle c : model.loop_coedges(loop)) {
    const topo::Coedge* ce = model.coedges.get(c);
    if (ce == nullptr || !model.edges.contains(ce->edge)) return std::nullopt;
    if (model.coedge_start(c) == vertex) return c;
  }
  return std::nullopt;
}

kit::Result<topo::SplitFaceResult, KernelError> imprint_chain(Model& model, topo::FaceHandle face,
                                                              std::span<const Point3> points) {
  return detail::insert_chain(model, face, points, {});
}

kit::Result<topo::SplitFaceResult, KernelError> detail::insert_chain(Model& model, topo::FaceHandle face,
                                                                     std::span<const Point3> points,
                                                                     std::span<const std::optional<geom::Curve>> curves) {
  if (points.size() < 2) return kit::Err(topo_error("imprint: zincir en az 2 nokta"));
  const double e = std::max(model.linear_tolerance, 1e-12);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (points[i].distance(points[i + 1]) <= e) return kit::Err(topo_error("imprint: ardışık zincir noktası çakışık"));
  }
  const topo::Face* f = model.faces.get(face);
  if (f == nullptr) return kit::Err(topo_error("imprint: tanımsız yüz"));
  if (f->loops.empty()) return kit::Err(topo_error("imprint: yüzün loop'u yok"));
  const LoopHandle loop = f->loops.front();
  KIT_TRY_ASSIGN(const VertexHandle v0, vertex_on_loop(model, loop, points.front()));
  KIT_TRY_ASSIGN(const VertexHandle vk, vertex_on_loop(model, loop, points.back()));
  if (v0 == vk) return kit::Err(topo_error("imprint: iki uç aynı vertex'e düştü"));
  const auto c0 = coedge_from_vertex(model, loop, v0);
  if (!c0) return kit::Err(topo_error("imprint: v0 coedge'i bulunamadı"));
  const auto ck = coedge_from_vertex(model, loop, vk);
  if (!ck) return kit::Err(topo_error("imprint: vk coedge'i bulunamadı"));
  const auto interior = points.subspan(1, points.size() - 2);
  if (curves.empty()) return topo::split_face_chain(model, *c0, *ck, interior);
  return topo::split_face_chain_curved(model, *c0, *ck, interior, curves);
}

}  // namespace hovik::boolean
