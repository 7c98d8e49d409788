#include <hovik/tess/face_tess.hpp>

#include <hovik/tess/predicates.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace hovik::tess {
namespace {

constexpr double kEarEpsilon = 1e-12;        // absolute: suits (u, v) and projected coordinates
constexpr double kBridgeSlack = 1e-10;

double signed_area(std::span<const kit::Vec2> pts) {
  double sum = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const kit::Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return 0.5 * sum;
}

bool coincide(kit::Vec2 a, kit::Vec2 b) {
  return std::fabs(a.x - b.x) <= kEarEpsilon && std::fabs(a.y - b.y) <= kEarEpsilon;
}

// q blocks the ear (prev, cur, next) when it is inside the triangle or on its border; an
// ambiguous (near-zero) reading also blocks, to stay on the safe side.
bool blocks(kit::Vec2 prev, kit::Vec2 cur, kit::Vec2 next, kit::Vec2 q) {
  const double d1 = (cur - prev).cross(q - prev);
  const double d2 = (next - cur).cross(q - cur);
  const double d3 = (prev - next).cross(q - next);
  const bool has_neg = d1 < -kEarEpsilon || d2 < -kEarEpsilon || d3 < -kEarEpsilon;
  const bool has_pos = d1 > kEarEpsilon || d2 > kEarEpsilon || d3 > kEarEpsilon;
  return !(has_neg && has_pos);
}

// True when the segment p-q properly crosses an edge of the ring (touching at an end does not
// count). Exact orientation tests, so a bridge is never taken through a wall by rounding.
bool crosses_ring(std::span<const kit::Vec2> all, std::span<const std::uint32_t> ring, kit::Vec2 p, kit::Vec2 q) {
  const auto sign = [](double x) { return (x > 0.0) - (x < 0.0); };
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const kit::Vec2 a = all[ring[k]], b = all[ring[(k + 1) % ring.size()]];
    const int o1 = sign(orient2d(p, q, a)), o2 = sign(orient2d(p, q, b));
    const int o3 = sign(orient2d(a, b, p)), o4 = sign(orient2d(a, b, q));
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  }
  return false;
}

// True when the bridge from ring entry k towards m leaves into the ring's interior there: the
// ring runs counter-clockwise, so the interior lies left of prev → w → next. A point that the
// ring passes twice (an earlier bridge) has one interior wedge per pass; only one of them sees m.
bool opens_towards(std::span<const kit::Vec2> all, std::span<const std::uint32_t> ring, std::size_t k, kit::Vec2 m) {
  const std::size_t n = ring.size();
  const kit::Vec2 w = all[ring[k]], prev = all[ring[(k + n - 1) % n]], next = all[ring[(k + 1) % n]];
  const bool after_next = orient2d(w, next, m) > 0.0;   // m counter-clockwise from the outgoing side
  const bool before_prev = orient2d(w, m, prev) > 0.0;  // m clockwise from the incoming side
  return orient2d(prev, w, next) > 0.0 ? (after_next && before_prev) : (after_next || before_prev);
}

// The ring entry a hole is bridged to from its point m: the nearest entry not left of m (the
// first of equally near ones) whose bridge opens into the ring's interior and crosses no wall.
// Taking the nearest one regardless can run the bridge through the outer boundary or an already
// merged hole, or into the wrong side of a point the ring passes twice, which folds the joined
// ring over itself and gives overlapping triangles; the nearest entry is kept only when no
// entry can be seen at all. With no entry to the right, the first entry.
std::size_t bridge_vertex(std::span<const kit::Vec2> all, std::span<const std::uint32_t> ring, kit::Vec2 m) {
  std::vector<std::pair<double, std::size_t>> candidates;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const kit::Vec2 p = all[ring[k]];
    if (p.x < m.x - kBridgeSlack) continue;
    candidates.emplace_back((p - m).length_squared(), k);
  }
  if (candidates.empty()) return 0;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [d2, k] : candidates) {
    if (opens_towards(all, ring, k, m) && !crosses_ring(all, ring, m, all[ring[k]])) return k;
  }
  return candidates.front().second;
}

}  // namespace

std::vector<TriangleIndices> ear_clip_polygon(std::span<const kit::Vec2> points) {
  std::vector<TriangleIndices> out;
  const std::size_t n = points.size();
  if (n < 3) return out;
  std::vector<std::uint32_t> ring(n);
  for (std::size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
  if (signed_area(points) < 0.0) std::reverse(ring.begin(), ring.end());
  if (n == 3) {
    out.push_back({ring[0], ring[1], ring[2]});
    return out;
  }
  out.reserve(n - 2);
  while (ring.size() > 3) {
    const std::size_t v = ring.size();
    bool clipped = false;
    for (std::size_t m = 0; m < v; ++m) {
      const std::uint32_t ip = ring[(m + v - 1) % v], ic = ring[m], in = ring[(m + 1) % v];
      const kit::Vec2 prev = points[ip], cur = points[ic], next = points[in];
      if (!((cur - prev).cross(next - prev) > kEarEpsilon)) continue;
      bool blocked = false;
      for (const std::uint32_t iq : ring) {
        if (iq == ip || iq == ic || iq == in) continue;
        const kit::Vec2 q = points[iq];
        if (coincide(q, prev) || coincide(q, cur) || coincide(q, next)) continue;
        if (blocks(prev, cur, next, q)) {
          blocked = true;
          break;
        }
      }
      if (blocked) continue;
      out.push_back({ip, ic, in});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(m));
      clipped = true;
      break;
    }
    if (!clipped) {
      // No ear: collinear or coincident leftovers. A fan keeps the count right; callers drop
      // zero-area triangles where they matter.
      for (std::size_t k = 1; k + 1 < ring.size(); ++k) out.push_back({ring[0], ring[k], ring[k + 1]});
      return out;
    }
  }
  out.push_back({ring[0], ring[1], ring[2]});
  return out;
}

double max_u_of_hole(std::span<const kit::Vec2> points, std::span<const std::uint32_t> hole) {
  double best = -std::numeric_limits<double>::infinity();
  for (const std::uint32_t i : hole) best = std::max(best, points[i].x);
  return best;
}

std::vector<TriangleIndices> ear_clip_with_holes(std::span<const kit::Vec2> outer, std::span<const UvLoop> holes) {
  if (outer.size() <= 2) return {};
  if (holes.empty()) return ear_clip_polygon(outer);

  std::vector<kit::Vec2> all(outer.begin(), outer.end());
  std::vector<std::vector<std::uint32_t>> hole_lists;
  for (const UvLoop& hole : holes) {
    const auto base = static_cast<std::uint32_t>(all.size());
    all.insert(all.end(), hole.begin(), hole.end());
    if (hole.size() < 3) continue;
    std::vector<std::uint32_t> list(hole.size());
    for (std::size_t k = 0; k < hole.size(); ++k) list[k] = base + static_cast<std::uint32_t>(k);
    if (signed_area(hole) > 0.0) std::reverse(list.begin(), list.end());  // holes run clockwise
    hole_lists.push_back(std::move(list));
  }
  std::vector<std::uint32_t> ring(outer.size());
  for (std::size_t i = 0; i < outer.size(); ++i) ring[i] = static_cast<std::uint32_t>(i);
  if (signed_area(outer) < 0.0) std::reverse(ring.begin(), ring.end());

  std::stable_sort(hole_lists.begin(), hole_lists.end(), [&](const auto& a, const auto& b) {
    return max_u_of_hole(all, a) > max_u_of_hole(all, b);
  });

  for (const auto& hole : hole_lists) {
    // M: the hole point of largest u (then largest v; first on a full tie).
    std::size_t m = 0;
    for (std::size_t k = 1; k < hole.size(); ++k) {
      const kit::Vec2 p = all[hole[k]], best = all[hole[m]];
      if (p.x > best.x || (p.x == best.x && p.y > best.y)) m = k;
    }
    const kit::Vec2 pm = all[hole[m]];
    const std::size_t w = bridge_vertex(all, ring, pm);
    std::vector<std::uint32_t> merged;
    merged.reserve(ring.size() + hole.size() + 2);
    merged.insert(merged.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(w) + 1);
    for (std::size_t k = 0; k < hole.size(); ++k) merged.push_back(hole[(m + k) % hole.size()]);
    merged.push_back(hole[m]);
    merged.push_back(ring[w]);
    merged.insert(merged.end(), ring.begin() + static_cast<std::ptrdiff_t>(w) + 1, ring.end());
    ring = std::move(merged);
  }

  std::vector<kit::Vec2> ring_points(ring.size());
  for (std::size_t k = 0; k < ring.size(); ++k) ring_points[k] = all[ring[k]];
  std::vector<TriangleIndices> local = ear_clip_polygon(ring_points);
  for (TriangleIndices& t : local) {
    for (std::uint32_t& i : t) i = ring[i];
  }
  return local;
}

}  // namespace hovik::tess
