#include <hovik/tess/face_tess.hpp>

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
    // W: the nearest ring point not left of M (no visibility test).
    std::size_t w = 0;
    double best_d2 = std::numeric_limits<double>::infinity();
    bool any = false;
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const kit::Vec2 p = all[ring[k]];
      if (p.x < pm.x - kBridgeSlack) continue;
      const double d2 = (p - pm).length_squared();
      if (!any || d2 < best_d2) {
        best_d2 = d2;
        w = k;
        any = true;
      }
    }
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
