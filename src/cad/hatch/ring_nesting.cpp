#include <orvo/cad/hatch/ring_nesting.hpp>

#include <orvo/cad/hatch/boundary_rings.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>

namespace orvo::cad::hatch {

namespace {

struct Box {
  double lo_x = std::numeric_limits<double>::infinity(), lo_y = lo_x, hi_x = -lo_x, hi_y = -lo_x;
  explicit Box(std::span<const Point2> pts) {
    for (const Point2 p : pts) {
      lo_x = std::fmin(lo_x, p.x), hi_x = std::fmax(hi_x, p.x), lo_y = std::fmin(lo_y, p.y), hi_y = std::fmax(hi_y, p.y);
    }
  }
  double width() const { return hi_x - lo_x; }
  double height() const { return hi_y - lo_y; }
};

struct Entry {
  std::span<const Point2> points;
  double area = 0.0;
  std::size_t position = 0;
  bool external = false;
  std::optional<std::size_t> parent;  // entry index
  int depth = 0;
};

}  // namespace

bool ring_inside_ring(std::span<const Point2> inner, std::span<const Point2> outer) {
  const std::size_t n = inner.size();
  if (n < 3) return false;
  const Box ob(outer), ib(inner);
  const double m = 1e-4 * std::max(ob.width(), ob.height());
  if (ib.lo_x < ob.lo_x - m || ib.lo_y < ob.lo_y - m || ib.hi_x > ob.hi_x + m || ib.hi_y > ob.hi_y + m) return false;

  std::vector<Point2> samples;
  Point2 c{};
  for (const Point2 p : inner) c += p;
  c = c / static_cast<double>(n);
  if (point_in_ring(c, inner)) samples.push_back(c);
  const double diag = std::hypot(ib.width(), ib.height());
  const double offsets[3] = {std::max(1e-5 * diag, 1e-8), std::max(1e-3 * diag, 1e-6), std::max(0.01 * diag, 1e-5)};
  const bool ccw = signed_area(inner) > 0;
  const std::size_t count = std::min<std::size_t>(n, 16);
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t i = n * k / count;
    const Point2 a = inner[i], b = inner[(i + 1) % n];
    const double len = a.distance(b);
    if (len < 1e-12) continue;
    const Point2 dir = (b - a) / len;
    const Point2 normal = ccw ? dir.perp() : -dir.perp();  // pointing into the ring
    const Point2 mid = (a + b) * 0.5;
    for (const double o : offsets) {
      const Point2 s = mid + normal * o;
      if (point_in_ring(s, inner)) {
        samples.push_back(s);
        break;
      }
    }
  }
  if (samples.empty()) samples.push_back(inner[0] + (c - inner[0]) * 0.001);
  const auto inside = static_cast<std::size_t>(
      std::count_if(samples.begin(), samples.end(), [&](Point2 s) { return point_in_ring(s, outer); }));
  return 2 * inside > samples.size();
}

std::vector<HatchRegion> group_hatch_regions(std::span<const std::vector<Point2>> rings, std::span<const std::uint32_t> flags,
                                             std::uint8_t style) {
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    if (rings[i].size() <= 2) continue;
    const std::uint32_t f = i < flags.size() ? flags[i] : 0u;
    entries.push_back({rings[i], std::abs(signed_area(rings[i])), i, (f & 1u) != 0, std::nullopt, 0});
  }
  if (entries.empty()) return {};
  if (entries.size() == 1) return {{entries[0].position, {}}};
  std::vector<HatchRegion> out;
  if (style == static_cast<std::uint8_t>(HatchIslandStyle::Ignore)) {
    for (const Entry& e : entries) out.push_back({e.position, {}});
    return out;
  }
  const bool normal = style == static_cast<std::uint8_t>(HatchIslandStyle::Normal);
  const auto externals = static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return e.external; }));
  const bool mixed = externals != 0 && externals != entries.size();

  std::vector<std::size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return entries[a].area > entries[b].area; });
  for (std::size_t k = 0; k < order.size(); ++k) {
    Entry& e = entries[order[k]];
    for (std::size_t j = 0; j < k; ++j) {
      const Entry& cand = entries[order[j]];
      if (e.parent && !(cand.area < entries[*e.parent].area)) continue;
      if (ring_inside_ring(e.points, cand.points)) e.parent = order[j];
    }
    if (e.parent) e.depth = entries[*e.parent].depth + 1;
  }

  const auto is_outer = [&](const Entry& e) {
    if (normal) return mixed ? (e.external || e.depth % 2 == 0) : e.depth % 2 == 0;
    return mixed ? (e.depth == 0 && e.external) : e.depth == 0;
  };
  const auto is_hole = [&](const Entry& e) {
    if (!normal) return true;
    return mixed ? (!e.external && e.depth % 2 == 1) : e.depth % 2 == 1;
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!is_outer(entries[i])) continue;
    HatchRegion r{entries[i].position, {}};
    for (const Entry& h : entries) {
      if (h.parent == i && is_hole(h)) r.holes.push_back(h.position);
    }
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace orvo::cad::hatch
