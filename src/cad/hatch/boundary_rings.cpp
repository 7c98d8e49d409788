#include <orvo/cad/hatch/boundary_rings.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_set>

namespace orvo::cad::hatch {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct PoolEdge {
  const HatchEdge* edge = nullptr;
  std::size_t loop = 0;
  std::optional<std::pair<Point2, Point2>> ends;
};

struct RingEdge {
  std::size_t pool = 0;
  bool reversed = false;
};

struct Tolerances {
  double join = 1e-6, bridge = 1e-6, split = 1e-9;
};

struct Builder {
  std::span<const HatchLoop> loops;
  std::vector<PoolEdge> pool;
  Tolerances tol;
  std::vector<std::uint8_t> uses;
  std::vector<std::pair<Point2, Point2>> open_segments;

  // Per ring under construction.
  std::vector<char> in_ring;
  std::vector<std::uint32_t> hits;
  std::vector<RingEdge> edges;
  Point2 ring_start, ring_end;

  void take(std::size_t e, bool reversed) {
    if (uses[e] < 255) ++uses[e];
    in_ring[e] = 1;
    edges.push_back({e, reversed});
    ++hits[pool[e].loop];
    ring_end = reversed ? pool[e].ends->first : pool[e].ends->second;
  }

  // Greedy extension: the nearest free end within the join tolerance, edges of the start edge's
  // loop first.
  bool extend() {
    const std::size_t start_loop = pool[edges.front().pool].loop;
    std::size_t best = pool.size();
    bool best_reversed = false, best_same = false;
    double best_d = kInf;
    for (std::size_t e = 0; e < pool.size(); ++e) {
      if (in_ring[e] || uses[e] != 0 || !pool[e].ends) continue;
      const bool same = pool[e].loop == start_loop;
      for (const bool by_end : {false, true}) {
        const Point2 p = by_end ? pool[e].ends->second : pool[e].ends->first;
        const double d = p.distance(ring_end);
        if (!(d <= tol.join)) continue;
        const bool better = best == pool.size() || (same && !best_same) || (same == best_same && d < best_d);
        if (better) best = e, best_reversed = by_end, best_same = same, best_d = d;
      }
    }
    if (best == pool.size()) return false;
    take(best, best_reversed);
    return true;
  }

  // Shortest path over free edges from the ring end back towards the ring start, jumping gaps no
  // wider than the bridge tolerance; accepted only when it closes most of the gap.
  void bridge() {
    const std::size_t n = 2 * pool.size();
    const auto eligible = [&](std::size_t e) { return !in_ring[e] && uses[e] < 2 && pool[e].ends.has_value(); };
    const auto entry = [&](std::size_t node) { const auto& se = *pool[node / 2].ends; return node % 2 ? se.second : se.first; };
    const auto exit = [&](std::size_t node) { const auto& se = *pool[node / 2].ends; return node % 2 ? se.first : se.second; };
    const auto weight = [&](std::size_t node) { const auto& se = *pool[node / 2].ends; return se.first.distance(se.second); };
    std::vector<double> total(n, kInf), gap(n, kInf);
    std::vector<std::size_t> parent(n, n);
    std::vector<char> visited(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
      if (!eligible(v / 2)) continue;
      const double d = entry(v).distance(ring_end);
      if (d <= tol.bridge) gap[v] = d, total[v] = d + weight(v);
    }
    for (;;) {
      std::size_t cur = n;
      for (std::size_t v = 0; v < n; ++v) {
        if (!visited[v] && std::isfinite(total[v]) && (cur == n || total[v] < total[cur])) cur = v;
      }
      if (cur == n) break;
      visited[cur] = 1;
      const Point2 x = exit(cur);
      for (std::size_t v = 0; v < n; ++v) {
        if (visited[v] || !eligible(v / 2)) continue;
        const double d = entry(v).distance(x);
        if (d <= tol.bridge && total[cur] + d + weight(v) < total[v]) {
          total[v] = total[cur] + d + weight(v), gap[v] = gap[cur] + d, parent[v] = cur;
        }
      }
    }
    std::size_t best = n;
    double best_score = kInf;
    for (std::size_t v = 0; v < n; ++v) {
      if (!std::isfinite(total[v])) continue;
      const double score = exit(v).distance(ring_start) + gap[v];
      if (best == n || score < best_score) best = v, best_score = score;
    }
    if (best == n || !(best_score < 0.5 * ring_end.distance(ring_start))) return;
    std::vector<std::size_t> path;
    for (std::size_t v = best; v != n; v = parent[v]) path.push_back(v);
    for (auto it = path.rbegin(); it != path.rend(); ++it) take(*it / 2, *it % 2 == 1);
  }

  // Joins the samples of the ring's edges; nullopt when the ring is discarded.
  std::optional<std::vector<Point2>> assemble() {
    std::vector<Point2> pts;
    const auto near = [&](Point2 a, Point2 b) { return std::abs(a.x - b.x) < tol.join && std::abs(a.y - b.y) < tol.join; };
    for (const RingEdge& re : edges) {
      auto s = edge_to_points(*pool[re.pool].edge);
      if (re.reversed) std::reverse(s.begin(), s.end());
      if (s.empty()) continue;
      const std::size_t first = !pts.empty() && near(s.front(), pts.back()) ? 1 : 0;
      pts.insert(pts.end(), s.begin() + static_cast<std::ptrdiff_t>(first), s.end());
    }
    if (pts.size() == 2 && pts[0].distance(pts[1]) > tol.join) {
      open_segments.emplace_back(pts[0], pts[1]);
      return std::nullopt;
    }
    if (pts.size() == 3) return pts;
    if (pts.size() < 4) return std::nullopt;
    if (near(pts.back(), pts.front())) pts.pop_back();
    return pts;
  }

  std::size_t owner_loop() const {
    std::size_t best = 0;
    bool found = false;
    std::pair<std::uint32_t, std::uint32_t> best_key{};
    for (std::size_t l = 0; l < hits.size(); ++l) {
      if (hits[l] == 0) continue;
      const std::pair<std::uint32_t, std::uint32_t> key{loops[l].path_type & 1u, hits[l]};
      if (!found || key >= best_key) best = l, best_key = key, found = true;  // the later loop wins ties
    }
    return best;
  }
};

Tolerances tolerances_of(const std::vector<PoolEdge>& pool) {
  double lo_x = kInf, lo_y = kInf, hi_x = -kInf, hi_y = -kInf;
  bool any = false;
  for (const PoolEdge& e : pool) {
    if (!e.ends) continue;
    any = true;
    for (const Point2 p : {e.ends->first, e.ends->second}) {
      lo_x = std::fmin(lo_x, p.x), hi_x = std::fmax(hi_x, p.x), lo_y = std::fmin(lo_y, p.y), hi_y = std::fmax(hi_y, p.y);
    }
  }
  const double extent = any ? std::max(hi_x - lo_x, hi_y - lo_y) : 0.0;
  Tolerances t;
  t.join = std::max(0.001 * extent, 1e-6);
  t.bridge = std::max(0.015 * extent, t.join);
  t.split = std::max(0.003 * extent, 1e-9);
  return t;
}

struct Candidate {
  HatchRing ring;
  std::vector<std::size_t> used;  // pool indices; empty for polyline rings
};

std::vector<Candidate> remove_duplicates(std::vector<Candidate> rings) {
  if (rings.size() <= 1) return rings;
  std::vector<std::size_t> order(rings.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<double> area(rings.size());
  for (std::size_t i = 0; i < rings.size(); ++i) area[i] = std::abs(signed_area(rings[i].ring.points));
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area[a] > area[b]; });
  std::unordered_set<std::size_t> claimed;
  std::vector<char> keep(rings.size(), 0);
  for (const std::size_t i : order) {
    const auto& used = rings[i].used;
    const bool repeat = !used.empty() && !claimed.empty() &&
                        std::all_of(used.begin(), used.end(), [&](std::size_t e) { return claimed.contains(e); });
    if (repeat) continue;
    keep[i] = 1;
    claimed.insert(used.begin(), used.end());
  }
  std::vector<Candidate> out;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (keep[i]) out.push_back(std::move(rings[i]));
  }
  return out;
}

void split_by_seeds(std::vector<HatchRing>& rings, const std::vector<std::pair<Point2, Point2>>& segments,
                    std::span<const Point2> seeds, double split_tol) {
  for (const auto& [s0, s1] : segments) {
    const Point2 mid = (s0 + s1) * 0.5;
    std::size_t target = rings.size();
    double target_area = kInf;
    for (std::size_t i = 0; i < rings.size(); ++i) {
      if (rings[i].points.size() <= 2 || !point_in_ring(mid, rings[i].points)) continue;
      const double a = std::abs(signed_area(rings[i].points));
      if (a < target_area) target = i, target_area = a;
    }
    if (target == rings.size()) continue;
    const auto& ring = rings[target].points;
    const RingProjection p0 = nearest_point_on_ring(ring, s0), p1 = nearest_point_on_ring(ring, s1);
    if (!(p0.distance <= split_tol) || !(p1.distance <= split_tol)) continue;
    if (p0.segment == p1.segment && std::abs(p0.parameter - p1.parameter) < 1e-9) continue;
    auto h1 = ring_path_between(ring, p0.segment, p1.segment, p0.point, p1.point);
    auto h2 = ring_path_between(ring, p1.segment, p0.segment, p1.point, p0.point);
    if (h1.size() <= 2 || h2.size() <= 2) continue;
    const auto any_in = [&](const std::vector<Point2>& half) {
      return std::any_of(seeds.begin(), seeds.end(), [&](Point2 s) { return point_in_ring(s, half); });
    };
    const bool in1 = any_in(h1), in2 = any_in(h2);
    if (in1 == in2) continue;
    rings[target].points = in1 ? std::move(h1) : std::move(h2);
  }
}

}  // namespace

double signed_area(std::span<const Point2> ring) {
  double s = 0.0;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) s += ring[i].cross(ring[(i + 1) % n]);
  return 0.5 * s;
}

RingProjection nearest_point_on_ring(std::span<const Point2> ring, Point2 p) {
  RingProjection best{0, 0.0, kInf, {}};
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = ring[i], b = ring[(i + 1) % n];
    const Point2 ab = b - a;
    const double len2 = ab.length_squared();
    double t = len2 > 0.0 ? (p - a).dot(ab) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const Point2 q = a + ab * t;
    const double d = q.distance(p);
    if (d < best.distance) best = {i, t, d, q};
  }
  return best;
}

bool point_in_ring(Point2 p, std::span<const Point2> ring) {
  bool inside = false;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = ring[i], b = ring[(i + 1) % n];
    if ((p.y < a.y) == (p.y < b.y)) continue;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

std::vector<Point2> ring_path_between(std::span<const Point2> ring, std::size_t a, std::size_t b, Point2 on_a, Point2 on_b) {
  std::vector<Point2> out{on_a};
  const std::size_t n = ring.size();
  if (n > 0 && a < n && b < n) {
    std::size_t i = a;
    do {
      i = (i + 1) % n;
      out.push_back(ring[i]);
    } while (i != b);
  }
  out.push_back(on_b);
  return out;
}

std::vector<HatchRing> boundary_rings(std::span<const HatchLoop> loops, std::span<const Point2> seed_points) {
  std::vector<HatchRing> plain;
  std::vector<Candidate> rings;
  Builder b;
  b.loops = loops;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    auto pts = loop_to_points(loops[l]);
    if (!loops[l].vertices.empty()) rings.push_back({{pts, l}, {}});
    if (pts.size() >= 3) plain.push_back({std::move(pts), l});
    if (loops[l].vertices.empty()) {
      for (const HatchEdge& e : loops[l].edges) b.pool.push_back({&e, l, edge_endpoints(e)});
    }
  }
  if (b.pool.empty()) {
    std::vector<HatchRing> out;
    for (Candidate& c : rings) out.push_back(std::move(c.ring));
    return out;
  }

  b.tol = tolerances_of(b.pool);
  b.uses.assign(b.pool.size(), 0);
  for (;;) {
    const auto it = std::find(b.uses.begin(), b.uses.end(), std::uint8_t{0});
    if (it == b.uses.end()) break;
    const auto start = static_cast<std::size_t>(it - b.uses.begin());
    b.in_ring.assign(b.pool.size(), 0);
    b.hits.assign(loops.size(), 0);
    b.edges.clear();
    if (!b.pool[start].ends) {
      ++b.uses[start];
      continue;
    }
    b.ring_start = b.pool[start].ends->first;
    b.take(start, false);
    for (;;) {
      if (b.edges.size() > 1 && b.ring_end.distance(b.ring_start) <= b.tol.join) break;
      if (b.extend()) continue;
      if (b.edges.size() > 1 && loops.size() > 1 && b.ring_end.distance(b.ring_start) > b.tol.join) b.bridge();
      break;
    }
    auto pts = b.assemble();
    if (!pts) continue;
    Candidate c{{std::move(*pts), b.owner_loop()}, {}};
    for (const RingEdge& re : b.edges) c.used.push_back(re.pool);
    rings.push_back(std::move(c));
  }

  rings = remove_duplicates(std::move(rings));
  double kept_area = 1e-9, plain_area = 0.0;
  for (const Candidate& c : rings) kept_area += std::abs(signed_area(c.ring.points));
  for (const HatchRing& r : plain) plain_area += std::abs(signed_area(r.points));
  std::vector<HatchRing> out;
  if (kept_area < plain_area) {
    out = std::move(plain);
  } else {
    for (Candidate& c : rings) out.push_back(std::move(c.ring));
  }
  if (!seed_points.empty() && !b.open_segments.empty()) split_by_seeds(out, b.open_segments, seed_points, b.tol.split);
  return out;
}

}  // namespace orvo::cad::hatch
