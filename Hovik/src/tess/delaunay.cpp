#include <hovik/tess/delaunay.hpp>

#include <hovik/tess/predicates.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <unordered_set>

namespace hovik::tess {

namespace {

struct TriKeyHash {
  std::size_t operator()(const std::array<std::uint32_t, 3>& k) const noexcept {
    std::uint64_t h = (std::uint64_t{k[0]} << 32 | k[1]) * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) + std::uint64_t{k[2]} * 0xBF58476D1CE4E5B9ull;
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

}  // namespace
namespace {

// Coordinates are limited so that fourth powers of differences (in-circle) stay finite and
// their rounding errors stay representable: 2^±200 leaves wide margins both ways.
constexpr double kMaxCoordinate = 0x1p200;
constexpr double kMinCoordinate = 0x1p-200;
// An added point closer than this to a vertex of its triangle would only make slivers (and the
// face triangulation would merge it with that vertex); such candidates are refused.
constexpr double kMinPointSpacing = 1e-9;
constexpr std::uint64_t kMaxIndex = 0xFFFFFFF0u;

constexpr int next3(int i) { return i == 2 ? 0 : i + 1; }
constexpr int prev3(int i) { return i == 0 ? 2 : i - 1; }

}  // namespace

std::string_view delaunay_error_name(DelaunayErrc code) {
  switch (code) {
    case DelaunayErrc::Nan: return "NAN";
    case DelaunayErrc::TooLarge: return "TooLarge";
    case DelaunayErrc::TooSmall: return "TooSmall";
    case DelaunayErrc::BadIndex: return "BadIndex";
    case DelaunayErrc::IndexOverflow: return "IndexOverflow";
    case DelaunayErrc::Inconsistent: return "Inconsistent";
  }
  return "Unknown";
}

kit::Result<ConstrainedDelaunay, DelaunayErrc> ConstrainedDelaunay::build(
    std::span<const kit::Vec2> vertices, std::span<const std::pair<std::uint32_t, std::uint32_t>> constraints,
    kit::FunctionRef<void(std::size_t)> on_refused) {
  for (const kit::Vec2& p : vertices) {
    for (double c : {p.x, p.y}) {
      if (!std::isfinite(c)) return kit::Err(DelaunayErrc::Nan);
      const double m = std::fabs(c);
      if (m > kMaxCoordinate) return kit::Err(DelaunayErrc::TooLarge);
      if (m != 0.0 && m < kMinCoordinate) return kit::Err(DelaunayErrc::TooSmall);
    }
  }
  if (vertices.size() + kSuper >= kMaxIndex) return kit::Err(DelaunayErrc::IndexOverflow);

  ConstrainedDelaunay cdt;
  // The enclosing triangle: far enough that the hull of the input lies well inside it. Exact
  // predicates keep the result a valid triangulation whatever its size.
  double lo_x = 0.0, hi_x = 0.0, lo_y = 0.0, hi_y = 0.0;
  if (!vertices.empty()) {
    lo_x = hi_x = vertices[0].x;
    lo_y = hi_y = vertices[0].y;
    for (const kit::Vec2& p : vertices) {
      lo_x = std::min(lo_x, p.x), hi_x = std::max(hi_x, p.x);
      lo_y = std::min(lo_y, p.y), hi_y = std::max(hi_y, p.y);
    }
  }
  const double cx = 0.5 * (lo_x + hi_x), cy = 0.5 * (lo_y + hi_y);
  double size = std::max(hi_x - lo_x, hi_y - lo_y);
  if (size <= 0.0) size = std::max({std::fabs(cx), std::fabs(cy), 1.0});
  cdt.points_ = {{cx - 40.0 * size, cy - 20.0 * size}, {cx + 40.0 * size, cy - 20.0 * size}, {cx, cy + 40.0 * size}};
  cdt.tris_.push_back(Tri{{0, 1, 2}, {kNone, kNone, kNone}, {false, false, false}, true});
  cdt.vertex_tri_ = {0, 0, 0};

  // alias[i]: the internal vertex an input vertex stands for (itself unless it repeats one).
  std::vector<std::uint32_t> alias(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const kit::Vec2 p = vertices[i];
    const Location loc = cdt.locate(p, cdt.last_);
    if (loc.where == Where::OnVertex) {
      alias[i] = cdt.tris_[loc.tri].v[static_cast<std::size_t>(loc.index)];
      cdt.points_.push_back(p);
      cdt.vertex_tri_.push_back(kNone);
      continue;
    }
    if (loc.where == Where::Outside) return kit::Err(DelaunayErrc::Inconsistent);
    KIT_TRY_ASSIGN(alias[i], cdt.insert_at(p, loc));
  }

  for (std::size_t k = 0; k < constraints.size(); ++k) {
    const auto [ia, ib] = constraints[k];
    if (ia >= vertices.size() || ib >= vertices.size()) return kit::Err(DelaunayErrc::BadIndex);
    const std::uint32_t a = alias[ia], b = alias[ib];
    if (a == b) continue;
    KIT_TRY_ASSIGN(const bool refused, cdt.insert_constraint(a, b));
    if (refused) on_refused(k);
  }
  return cdt;
}

void ConstrainedDelaunay::set_tri(std::uint32_t t, std::array<std::uint32_t, 3> v, std::array<std::uint32_t, 3> n,
                                  std::array<bool, 3> fixed, bool outside) {
  if (t == tris_.size()) tris_.emplace_back();
  tris_[t] = Tri{v, n, fixed, outside};
  for (std::uint32_t x : v) vertex_tri_[x] = t;
  if (track_touched_) touched_.push_back(t);
}

void ConstrainedDelaunay::relink(std::uint32_t t, std::uint32_t old_nb, std::uint32_t new_nb) {
  if (t == kNone) return;
  for (std::uint32_t& n : tris_[t].n) {
    if (n == old_nb) {
      n = new_nb;
      return;
    }
  }
}

int ConstrainedDelaunay::vertex_index(std::uint32_t t, std::uint32_t v) const {
  for (int i = 0; i < 3; ++i) {
    if (tris_[t].v[static_cast<std::size_t>(i)] == v) return i;
  }
  return -1;
}

int ConstrainedDelaunay::edge_index(std::uint32_t t, std::uint32_t a, std::uint32_t b) const {
  const int ia = vertex_index(t, a), ib = vertex_index(t, b);
  if (ia < 0 || ib < 0 || ia == ib) return -1;
  return 3 - ia - ib;
}

ConstrainedDelaunay::Location ConstrainedDelaunay::locate(kit::Vec2 p, std::uint32_t start) const {
  std::uint32_t t = start < tris_.size() ? start : 0;
  // The starting edge of each test rotates so that the walk cannot circle for ever in a
  // triangulation that is not Delaunay; a long walk falls back to a scan.
  int rot = 0;
  const std::size_t max_steps = 4 * tris_.size() + 64;
  for (std::size_t step = 0; step < max_steps; ++step) {
    const Tri& tri = tris_[t];
    bool moved = false;
    for (int k = 0; k < 3; ++k) {
      const int i = (k + rot) % 3;
      const kit::Vec2 a = points_[tri.v[static_cast<std::size_t>(next3(i))]];
      const kit::Vec2 b = points_[tri.v[static_cast<std::size_t>(prev3(i))]];
      if (orient2d(a, b, p) < 0.0) {
        const std::uint32_t n = tri.n[static_cast<std::size_t>(i)];
        if (n == kNone) return Location{Where::Outside, kNone, 0};
        t = n;
        moved = true;
        break;
      }
    }
    rot = (rot + 1) % 3;
    if (moved) continue;
    int zeros = 0, zero_edge = -1;
    for (int i = 0; i < 3; ++i) {
      const kit::Vec2 a = points_[tri.v[static_cast<std::size_t>(next3(i))]];
      const kit::Vec2 b = points_[tri.v[static_cast<std::size_t>(prev3(i))]];
      if (orient2d(a, b, p) == 0.0) {
        if (zeros == 1) {
          // On two edges: the vertex they share.
          return Location{Where::OnVertex, t, 3 - zero_edge - i};
        }
        ++zeros;
        zero_edge = i;
      }
    }
    if (zeros == 1) return Location{Where::OnEdge, t, zero_edge};
    return Location{Where::Inside, t, 0};
  }
  // Fallback: test every triangle in order.
  for (std::uint32_t s = 0; s < tris_.size(); ++s) {
    const Tri& tri = tris_[s];
    double o[3];
    for (int i = 0; i < 3; ++i) {
      o[i] = orient2d(points_[tri.v[static_cast<std::size_t>(next3(i))]],
                      points_[tri.v[static_cast<std::size_t>(prev3(i))]], p);
    }
    if (o[0] < 0.0 || o[1] < 0.0 || o[2] < 0.0) continue;
    const int zeros = (o[0] == 0.0) + (o[1] == 0.0) + (o[2] == 0.0);
    if (zeros >= 2) {
      for (int i = 0; i < 3; ++i) {
        if (o[i] != 0.0) return Location{Where::OnVertex, s, i};
      }
    }
    if (zeros == 1) {
      for (int i = 0; i < 3; ++i) {
        if (o[i] == 0.0) return Location{Where::OnEdge, s, i};
      }
    }
    return Location{Where::Inside, s, 0};
  }
  return Location{Where::Outside, kNone, 0};
}

kit::Result<std::uint32_t, DelaunayErrc> ConstrainedDelaunay::insert_at(kit::Vec2 p, const Location& loc) {
  if (points_.size() >= kMaxIndex || tris_.size() + 2 >= kMaxIndex) return kit::Err(DelaunayErrc::IndexOverflow);
  const auto x = static_cast<std::uint32_t>(points_.size());
  points_.push_back(p);
  vertex_tri_.push_back(kNone);
  const std::uint32_t t = loc.tri;
  const Tri old = tris_[t];
  std::vector<std::pair<std::uint32_t, int>> stack;
  if (loc.where == Where::Inside) {
    const auto [a, b, c] = old.v;
    const auto t1 = static_cast<std::uint32_t>(tris_.size());
    const std::uint32_t t2 = t1 + 1;
    set_tri(t, {x, b, c}, {old.n[0], t1, t2}, {old.fixed[0], false, false}, old.outside);
    set_tri(t1, {x, c, a}, {old.n[1], t2, t}, {old.fixed[1], false, false}, old.outside);
    set_tri(t2, {x, a, b}, {old.n[2], t, t1}, {old.fixed[2], false, false}, old.outside);
    relink(old.n[1], t, t1);
    relink(old.n[2], t, t2);
    stack = {{t, 0}, {t1, 0}, {t2, 0}};
  } else if (loc.where == Where::OnEdge) {
    const int i = loc.index;
    const std::uint32_t u = old.n[static_cast<std::size_t>(i)];
    if (u == kNone || old.fixed[static_cast<std::size_t>(i)]) return kit::Err(DelaunayErrc::Inconsistent);
    const Tri uold = tris_[u];
    int j = -1;
    for (int k = 0; k < 3; ++k) {
      if (uold.n[static_cast<std::size_t>(k)] == t) j = k;
    }
    if (j < 0) return kit::Err(DelaunayErrc::Inconsistent);
    const auto at = [](int k) { return static_cast<std::size_t>(k % 3); };
    const std::uint32_t a = old.v[at(i)], b = old.v[at(i + 1)], c = old.v[at(i + 2)];
    const std::uint32_t d = uold.v[at(j)];
    const std::uint32_t n_ab = old.n[at(i + 2)], n_ca = old.n[at(i + 1)];
    const bool f_ab = old.fixed[at(i + 2)], f_ca = old.fixed[at(i + 1)];
    const std::uint32_t n_bd = uold.n[at(j + 1)], n_dc = uold.n[at(j + 2)];
    const bool f_bd = uold.fixed[at(j + 1)], f_dc = uold.fixed[at(j + 2)];
    const auto t1 = static_cast<std::uint32_t>(tris_.size());
    const std::uint32_t u1 = t1 + 1;
    set_tri(t, {a, b, x}, {u1, t1, n_ab}, {false, false, f_ab}, old.outside);
    set_tri(t1, {a, x, c}, {u, n_ca, t}, {false, f_ca, false}, old.outside);
    set_tri(u, {d, c, x}, {t1, u1, n_dc}, {false, false, f_dc}, uold.outside);
    set_tri(u1, {d, x, b}, {t, n_bd, u}, {false, f_bd, false}, uold.outside);
    relink(n_ca, t, t1);
    relink(n_bd, u, u1);
    stack = {{t, 2}, {t1, 1}, {u, 2}, {u1, 1}};
  } else {
    return kit::Err(DelaunayErrc::Inconsistent);
  }
  last_ = t;
  KIT_TRY(legalize(std::move(stack)));
  return x;
}

bool ConstrainedDelaunay::legal(std::uint32_t t, int i) const {
  const Tri& tri = tris_[t];
  const auto si = static_cast<std::size_t>(i);
  if (tri.fixed[si] || tri.n[si] == kNone) return true;
  const Tri& other = tris_[tri.n[si]];
  std::uint32_t d = kNone;
  for (int k = 0; k < 3; ++k) {
    if (other.n[static_cast<std::size_t>(k)] == t) d = other.v[static_cast<std::size_t>(k)];
  }
  if (d == kNone) return true;
  return incircle(points_[tri.v[0]], points_[tri.v[1]], points_[tri.v[2]], points_[d]) <= 0.0;
}

void ConstrainedDelaunay::flip(std::uint32_t t, int i) {
  const Tri old = tris_[t];
  const std::uint32_t u = old.n[static_cast<std::size_t>(i)];
  const Tri uold = tris_[u];
  int j = 0;
  for (int k = 0; k < 3; ++k) {
    if (uold.n[static_cast<std::size_t>(k)] == t) j = k;
  }
  const auto at = [](int k) { return static_cast<std::size_t>(k % 3); };
  const std::uint32_t a = old.v[at(i)], b = old.v[at(i + 1)], c = old.v[at(i + 2)];
  const std::uint32_t d = uold.v[at(j)];
  const std::uint32_t n_ca = old.n[at(i + 1)], n_ab = old.n[at(i + 2)];
  const bool f_ca = old.fixed[at(i + 1)], f_ab = old.fixed[at(i + 2)];
  const std::uint32_t n_bd = uold.n[at(j + 1)], n_dc = uold.n[at(j + 2)];
  const bool f_bd = uold.fixed[at(j + 1)], f_dc = uold.fixed[at(j + 2)];
  set_tri(t, {a, b, d}, {n_bd, u, n_ab}, {f_bd, false, f_ab}, old.outside);
  set_tri(u, {d, c, a}, {n_ca, t, n_dc}, {f_ca, false, f_dc}, uold.outside);
  relink(n_bd, u, t);
  relink(n_ca, t, u);
}

kit::Result<void, DelaunayErrc> ConstrainedDelaunay::legalize(std::vector<std::pair<std::uint32_t, int>> stack) {
  // Each pair names a triangle whose corner 0 (after a split) or given corner is the new point
  // and the edge opposite it. A flip puts the new point at corner 0 of t and corner 2 of u.
  std::size_t guard = 0;
  const std::size_t max_flips = 64 * tris_.size() + 1024;
  while (!stack.empty()) {
    const auto [t, i] = stack.back();
    stack.pop_back();
    if (legal(t, i)) continue;
    if (++guard > max_flips) return kit::Err(DelaunayErrc::Inconsistent);
    const std::uint32_t u = tris_[t].n[static_cast<std::size_t>(i)];
    flip(t, i);
    stack.emplace_back(t, 0);
    stack.emplace_back(u, 2);
  }
  return {};
}

std::pair<std::uint32_t, int> ConstrainedDelaunay::find_edge(std::uint32_t a, std::uint32_t b) const {
  const std::uint32_t start = a < vertex_tri_.size() ? vertex_tri_[a] : kNone;
  if (start != kNone && vertex_index(start, a) >= 0) {
    // Turn around a both ways from the starting triangle.
    for (int dir = 0; dir < 2; ++dir) {
      std::uint32_t t = start;
      for (std::size_t step = 0; step <= tris_.size() && t != kNone; ++step) {
        const int e = edge_index(t, a, b);
        if (e >= 0) return {t, e};
        const int k = vertex_index(t, a);
        if (k < 0) break;
        // Edges at a: (a, v[k+1]) is opposite v[k+2]; (v[k+2], a) is opposite v[k+1].
        const int across = dir == 0 ? prev3(k) : next3(k);
        t = tris_[t].n[static_cast<std::size_t>(across)];
        if (t == start) break;
      }
    }
  }
  for (std::uint32_t t = 0; t < tris_.size(); ++t) {
    const int e = edge_index(t, a, b);
    if (e >= 0) return {t, e};
  }
  return {kNone, -1};
}

void ConstrainedDelaunay::mark_fixed(std::uint32_t a, std::uint32_t b) {
  const auto [t, e] = find_edge(a, b);
  if (t == kNone) return;
  tris_[t].fixed[static_cast<std::size_t>(e)] = true;
  const std::uint32_t u = tris_[t].n[static_cast<std::size_t>(e)];
  if (u == kNone) return;
  for (int k = 0; k < 3; ++k) {
    if (tris_[u].n[static_cast<std::size_t>(k)] == t) tris_[u].fixed[static_cast<std::size_t>(k)] = true;
  }
}

kit::Result<ConstrainedDelaunay::Walk, DelaunayErrc> ConstrainedDelaunay::walk_segment(std::uint32_t s,
                                                                                    std::uint32_t b) const {
  Walk walk;
  if (find_edge(s, b).first != kNone) {
    walk.kind = Walk::Kind::EdgeExists;
    walk.end = b;
    return walk;
  }
  const kit::Vec2 ps = points_[s], pb = points_[b];
  // The triangle at s through whose far edge the segment leaves, or a neighbour on the segment.
  std::uint32_t t = kNone;
  int e = -1;
  const std::uint32_t start = vertex_tri_[s];
  std::uint32_t cur = start;
  for (std::size_t step = 0; step <= tris_.size() && cur != kNone; ++step) {
    const int k = vertex_index(cur, s);
    if (k < 0) break;
    const std::uint32_t p = tris_[cur].v[static_cast<std::size_t>(next3(k))];
    const std::uint32_t q = tris_[cur].v[static_cast<std::size_t>(prev3(k))];
    const double op = orient2d(ps, pb, points_[p]);
    const double oq = orient2d(ps, pb, points_[q]);
    for (const auto& [x, o] : {std::pair{p, op}, std::pair{q, oq}}) {
      if (o == 0.0 && (points_[x] - ps).dot(pb - ps) > 0.0) {
        walk.kind = Walk::Kind::Neighbour;
        walk.end = x;
        return walk;
      }
    }
    if (op < 0.0 && oq > 0.0) {
      t = cur;
      e = k;
      break;
    }
    cur = tris_[cur].n[static_cast<std::size_t>(prev3(k))];
    if (cur == start) break;
  }
  if (t == kNone) return kit::Err(DelaunayErrc::Inconsistent);

  // Walk along the segment collecting the crossed edges as (left, right) pairs, up to b or to a
  // vertex lying on the segment.
  walk.kind = Walk::Kind::Crossing;
  std::uint32_t right = tris_[t].v[static_cast<std::size_t>(next3(e))];
  std::uint32_t left = tris_[t].v[static_cast<std::size_t>(prev3(e))];
  for (std::size_t step = 0; step <= tris_.size(); ++step) {
    if (tris_[t].fixed[static_cast<std::size_t>(e)]) {
      walk.kind = Walk::Kind::Conflict;
      return walk;
    }
    walk.crossed.emplace_back(left, right);
    const std::uint32_t u = tris_[t].n[static_cast<std::size_t>(e)];
    if (u == kNone) return kit::Err(DelaunayErrc::Inconsistent);
    int j = -1;
    for (int k = 0; k < 3; ++k) {
      if (tris_[u].n[static_cast<std::size_t>(k)] == t) j = k;
    }
    if (j < 0) return kit::Err(DelaunayErrc::Inconsistent);
    const std::uint32_t w = tris_[u].v[static_cast<std::size_t>(j)];
    if (w == b) {
      walk.end = b;
      return walk;
    }
    const double o = orient2d(ps, pb, points_[w]);
    if (o == 0.0) {
      walk.end = w;
      return walk;
    }
    // u = (w, left, right) counter-clockwise.
    if (o > 0.0) {
      left = w;
      e = next3(j);
    } else {
      right = w;
      e = prev3(j);
    }
    t = u;
  }
  return kit::Err(DelaunayErrc::Inconsistent);
}

kit::Result<bool, DelaunayErrc> ConstrainedDelaunay::insert_constraint(std::uint32_t a, std::uint32_t b) {
  // A dry run first, so that a refused constraint leaves no stretch of itself behind.
  std::size_t guard = 0;
  for (std::uint32_t s = a; s != b;) {
    if (++guard > points_.size() + 4) return kit::Err(DelaunayErrc::Inconsistent);
    KIT_TRY_ASSIGN(const Walk walk, walk_segment(s, b));
    if (walk.kind == Walk::Kind::Conflict) return true;
    s = walk.end;
  }
  guard = 0;
  for (std::uint32_t s = a; s != b;) {
    if (++guard > points_.size() + 4) return kit::Err(DelaunayErrc::Inconsistent);
    KIT_TRY_ASSIGN(Walk walk, walk_segment(s, b));
    switch (walk.kind) {
      case Walk::Kind::EdgeExists:
      case Walk::Kind::Neighbour:
        mark_fixed(s, walk.end);
        break;
      case Walk::Kind::Crossing:
        KIT_TRY(recover_edge(s, walk.end, std::move(walk.crossed)));
        break;
      case Walk::Kind::Conflict:
        // Restoring the Delaunay property only flips free edges, so a stretch that was clear in
        // the dry run stays clear.
        return kit::Err(DelaunayErrc::Inconsistent);
    }
    s = walk.end;
  }
  return false;
}

kit::Result<void, DelaunayErrc> ConstrainedDelaunay::recover_edge(
    std::uint32_t s, std::uint32_t e, std::vector<std::pair<std::uint32_t, std::uint32_t>> crossing) {
  const kit::Vec2 ps = points_[s], pe = points_[e];
  const auto crosses = [&](std::uint32_t p, std::uint32_t q) {
    if (p == s || p == e || q == s || q == e) return false;
    const double o1 = orient2d(ps, pe, points_[p]), o2 = orient2d(ps, pe, points_[q]);
    const double o3 = orient2d(points_[p], points_[q], ps), o4 = orient2d(points_[p], points_[q], pe);
    return ((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0)) && ((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0));
  };
  // Flip crossing edges away (each flip of a convex quad removes one crossing; a non-convex
  // one waits for its neighbours). Termination holds in exact arithmetic; the guard is a
  // last resort against a corrupted mesh.
  std::deque<std::pair<std::uint32_t, std::uint32_t>> queue(crossing.begin(), crossing.end());
  std::vector<std::pair<std::uint32_t, std::uint32_t>> created;
  const std::size_t max_steps = 32 * (queue.size() + 1) * (queue.size() + 1) + 1024;
  for (std::size_t step = 0; !queue.empty(); ++step) {
    if (step > max_steps) return kit::Err(DelaunayErrc::Inconsistent);
    const auto [p, q] = queue.front();
    queue.pop_front();
    const auto [t, i] = find_edge(p, q);
    if (t == kNone) return kit::Err(DelaunayErrc::Inconsistent);
    const Tri& tri = tris_[t];
    const std::uint32_t u = tri.n[static_cast<std::size_t>(i)];
    if (u == kNone) return kit::Err(DelaunayErrc::Inconsistent);
    std::uint32_t d = kNone;
    for (int k = 0; k < 3; ++k) {
      if (tris_[u].n[static_cast<std::size_t>(k)] == t) d = tris_[u].v[static_cast<std::size_t>(k)];
    }
    const std::uint32_t a = tri.v[static_cast<std::size_t>(i)];
    const std::uint32_t b = tri.v[static_cast<std::size_t>(next3(i))];
    const std::uint32_t c = tri.v[static_cast<std::size_t>(prev3(i))];
    const bool convex = orient2d(points_[a], points_[b], points_[d]) > 0.0 &&
                        orient2d(points_[d], points_[c], points_[a]) > 0.0;
    if (!convex) {
      queue.emplace_back(p, q);
      continue;
    }
    flip(t, i);
    if (crosses(a, d)) {
      queue.emplace_back(a, d);
    } else {
      created.emplace_back(a, d);
    }
  }
  mark_fixed(s, e);
  // Restore the Delaunay property among the edges the flips created.
  bool changed = true;
  const std::size_t max_passes = created.size() + 8;
  for (std::size_t pass = 0; changed && pass < max_passes; ++pass) {
    changed = false;
    for (auto& [p, q] : created) {
      const auto [t, i] = find_edge(p, q);
      if (t == kNone || legal(t, i)) continue;
      const std::uint32_t a = tris_[t].v[static_cast<std::size_t>(i)];
      const std::uint32_t u = tris_[t].n[static_cast<std::size_t>(i)];
      flip(t, i);
      p = a;
      q = tris_[u].v[0];
      changed = true;
    }
  }
  return {};
}

void ConstrainedDelaunay::mark_regions() {
  // Flood from the triangles at the enclosing vertices; crossing a constraint edge enters the
  // next depth. Odd depths are inside.
  std::vector<int> depth(tris_.size(), -1);
  std::vector<std::uint32_t> current;
  for (std::uint32_t t = 0; t < tris_.size(); ++t) {
    const auto& v = tris_[t].v;
    if (v[0] < kSuper || v[1] < kSuper || v[2] < kSuper) {
      depth[t] = 0;
      current.push_back(t);
    }
  }
  for (int level = 0; !current.empty(); ++level) {
    std::vector<std::uint32_t> next;
    for (std::size_t k = 0; k < current.size(); ++k) {
      const std::uint32_t t = current[k];
      for (int i = 0; i < 3; ++i) {
        const std::uint32_t n = tris_[t].n[static_cast<std::size_t>(i)];
        if (n == kNone || depth[n] >= 0) continue;
        if (tris_[t].fixed[static_cast<std::size_t>(i)]) {
          next.push_back(n);
        } else {
          depth[n] = level;
          current.push_back(n);
        }
      }
    }
    std::vector<std::uint32_t> seeds;
    for (std::uint32_t n : next) {
      if (depth[n] < 0) {
        depth[n] = level + 1;
        seeds.push_back(n);
      }
    }
    current = std::move(seeds);
  }
  for (std::uint32_t t = 0; t < tris_.size(); ++t) tris_[t].outside = depth[t] < 0 || depth[t] % 2 == 0;
}

kit::Result<void, DelaunayErrc> ConstrainedDelaunay::refine(const RefineParams& params) {
  mark_regions();
  if (params.max_added_vertices == 0) return {};
  const double ratio2 = params.max_radius_edge_ratio * params.max_radius_edge_ratio;

  struct Badness {
    bool bad = false;
    bool too_large = false;
  };
  const auto assess = [&](const Tri& tri) {
    const kit::Vec2 a = points_[tri.v[0]], b = points_[tri.v[1]], c = points_[tri.v[2]];
    const double area = 0.5 * orient2d(a, b, c);
    Badness out;
    if (!(area > 0.0)) return out;
    if (params.max_area > 0.0 && area > params.max_area) {
      out.bad = out.too_large = true;
      return out;
    }
    if (ratio2 > 0.0) {
      const double la = (b - c).length_squared(), lb = (c - a).length_squared(), lc = (a - b).length_squared();
      const double shortest = std::min({la, lb, lc});
      const double r2 = la * lb * lc / (16.0 * area * area);
      if (shortest > 0.0 && r2 > ratio2 * shortest) out.bad = true;
    }
    return out;
  };
  // A candidate is taken only inside the region, off constraint edges and away from vertices.
  const auto try_insert = [&](kit::Vec2 p, std::uint32_t from) -> kit::Result<bool, DelaunayErrc> {
    if (!p.is_finite()) return false;
    const Location loc = locate(p, from);
    if (loc.where == Where::Outside || loc.where == Where::OnVertex) return false;
    const Tri& tri = tris_[loc.tri];
    if (tri.outside) return false;
    if (loc.where == Where::OnEdge) {
      const auto si = static_cast<std::size_t>(loc.index);
      if (tri.fixed[si] || tri.n[si] == kNone || tris_[tri.n[si]].outside) return false;
    }
    for (std::uint32_t v : tri.v) {
      if (v < kSuper || (points_[v] - p).length() < kMinPointSpacing) return false;
    }
    KIT_TRY(insert_at(p, loc).map([](std::uint32_t) {}));
    return true;
  };

  // Each pass works through the bad triangles in index order. A triangle that no pass rewrote
  // keeps its verdict (good, or hopeless), so after the first full scan a pass only has to look
  // at the triangles rewritten during the previous one, and at those whose point went elsewhere.
  std::unordered_set<std::array<std::uint32_t, 3>, TriKeyHash> hopeless;
  std::uint64_t added = 0;
  std::vector<std::uint32_t> candidates(tris_.size());
  std::vector<bool> seen;
  for (std::uint32_t t = 0; t < tris_.size(); ++t) candidates[t] = t;
  track_touched_ = true;
  touched_.clear();
  struct StopTracking {
    ConstrainedDelaunay& cdt;
    ~StopTracking() {
      cdt.track_touched_ = false;
      cdt.touched_.clear();
    }
  } stop_tracking{*this};
  while (added < params.max_added_vertices) {
    std::vector<std::pair<std::uint32_t, std::array<std::uint32_t, 3>>> work;
    for (std::uint32_t t : candidates) {
      const Tri& tri = tris_[t];
      if (tri.outside || tri.v[0] < kSuper || tri.v[1] < kSuper || tri.v[2] < kSuper) continue;
      if (!assess(tri).bad || hopeless.count(tri.v) != 0) continue;
      work.emplace_back(t, tri.v);
    }
    if (work.empty()) break;
    touched_.clear();
    bool progress = false;
    for (const auto& [t, key] : work) {
      if (added >= params.max_added_vertices) break;
      if (tris_[t].v != key) continue;
      const Badness badness = assess(tris_[t]);
      if (!badness.bad) continue;
      const kit::Vec2 a = points_[key[0]], b = points_[key[1]], c = points_[key[2]];
      const kit::Vec2 ab = b - a, ac = c - a;
      const double den = 2.0 * ab.cross(ac);
      bool inserted = false;
      if (den != 0.0) {
        const kit::Vec2 centre = a + kit::Vec2{ac.y * ab.length_squared() - ab.y * ac.length_squared(),
                                               ab.x * ac.length_squared() - ac.x * ab.length_squared()} / den;
        KIT_TRY_ASSIGN(inserted, try_insert(centre, t));
      }
      if (!inserted && badness.too_large) {
        // The circumcentre lies beyond a constraint edge: the centroid still shrinks the area.
        KIT_TRY_ASSIGN(inserted, try_insert((a + b + c) / 3.0, t));
      }
      if (inserted) {
        ++added;
        progress = true;
        touched_.push_back(t);  // the point may have landed elsewhere, leaving this one bad
      } else {
        hopeless.insert(key);
      }
    }
    if (!progress) break;
    // Distinct, in index order: a bit per triangle instead of sorting the many repeats.
    seen.resize(tris_.size(), false);
    candidates.clear();
    for (std::uint32_t t : touched_) {
      if (!seen[t]) {
        seen[t] = true;
        candidates.push_back(t);
      }
    }
    for (std::uint32_t t : candidates) seen[t] = false;  // cleared bit by bit: no pass walks every triangle
    std::sort(candidates.begin(), candidates.end());
  }
  return {};
}

std::vector<std::array<std::uint32_t, 3>> ConstrainedDelaunay::inner_faces() const {
  std::vector<std::array<std::uint32_t, 3>> out;
  out.reserve(tris_.size());
  for (const Tri& tri : tris_) {
    if (tri.v[0] < kSuper || tri.v[1] < kSuper || tri.v[2] < kSuper) continue;
    out.push_back({tri.v[0] - kSuper, tri.v[1] - kSuper, tri.v[2] - kSuper});
  }
  return out;
}

}  // namespace hovik::tess
