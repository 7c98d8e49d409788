#include <orvo/ui/viewport/mesh/block_hatch.hpp>

#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/hatch_clipping.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace orvo::ui::viewport::mesh {

using kit::Vec2;

namespace {

struct Box {
  double x0, y0, x1, y1;
};

Box box_of(const std::vector<Vec2>& pts) {
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const Vec2 p : pts) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

double shoelace_area(const std::vector<Vec2>& pts) {
  double a = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return std::abs(a) / 2.0;
}

bool point_in_polygon(Vec2 m, const std::vector<Vec2>& polygon) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vec2 p = polygon[i], q = polygon[j];
    if ((p.y > m.y) != (q.y > m.y) && m.x < p.x + (m.y - p.y) * (q.x - p.x) / (q.y - p.y)) inside = !inside;
  }
  return inside;
}

bool contains(const std::vector<Vec2>& c, const std::vector<Vec2>& a) {
  const Box bc = box_of(c), ba = box_of(a);
  const double grow = 1e-4 * std::max(bc.x1 - bc.x0, bc.y1 - bc.y0);
  if (ba.x0 < bc.x0 - grow || ba.y0 < bc.y0 - grow || ba.x1 > bc.x1 + grow || ba.y1 > bc.y1 + grow) return false;
  Vec2 centroid;
  for (const Vec2 p : a) centroid = centroid + p;
  centroid = centroid * (1.0 / static_cast<double>(a.size()));
  if (point_in_polygon(centroid, c)) return true;
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Vec2 p = a[i], q = a[(i + 1) % a.size()];
    sum += (p.y + q.y) * (q.x - p.x);
  }
  const double s = sum > 0.0 ? 1.0 : -1.0;
  const double d = std::hypot(ba.x1 - ba.x0, ba.y1 - ba.y0);
  const double e[3] = {std::max(1e-5 * d, 1e-8), std::max(1e-3 * d, 1e-6), std::max(1e-2 * d, 1e-5)};
  const std::size_t n = a.size(), k_max = std::min<std::size_t>(n, 16);
  std::size_t tested = 0, inside = 0;
  for (std::size_t k = 0; k < k_max; ++k) {
    const std::size_t i = k * n / k_max;
    const Vec2 p = a[i], q = a[(i + 1) % n];
    const double len = std::hypot(q.x - p.x, q.y - p.y);
    if (len < 1e-12) continue;
    const Vec2 m = (p + q) * 0.5;
    const Vec2 normal{s * -(q.y - p.y) / len, s * (q.x - p.x) / len};
    ++tested;
    for (double step : e) {
      if (point_in_polygon(m + normal * step, c)) {
        ++inside;
        break;
      }
    }
  }
  return tested < 2 * inside;
}

}  // namespace

std::vector<HatchRegion> hatch_regions(const std::vector<HatchLoop>& loops, std::uint8_t island_style) {
  std::vector<HatchRegion> regions;
  const std::uint8_t style = island_style <= 2 ? island_style : 0;
  if (style == 2 || loops.size() == 1) {
    for (const HatchLoop& l : loops) regions.push_back({l.points, {}});
    return regions;
  }
  const std::size_t n = loops.size();
  std::vector<double> area(n);
  for (std::size_t i = 0; i < n; ++i) area[i] = shoelace_area(loops[i].points);
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return area[a] > area[b]; });
  std::vector<std::optional<std::size_t>> parent(n);
  std::vector<std::uint64_t> depth(n, 0);
  for (std::size_t j = 1; j < n; ++j) {
    const std::size_t a = order[j];
    double best = std::numeric_limits<double>::infinity();
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < j; ++i) {
      const std::size_t c = order[i];
      if (area[c] < best && contains(loops[c].points, loops[a].points)) {
        found = c;
        best = area[c];
      }
    }
    if (found) {
      parent[a] = found;
      depth[a] = depth[*found] + 1;
    }
  }
  const bool all_external =
      std::all_of(loops.begin(), loops.end(), [](const HatchLoop& l) { return (l.flags & 1) != 0; });
  const auto external = [&](std::size_t i) { return (loops[i].flags & 1) != 0; };
  for (std::size_t o = 0; o < n; ++o) {
    const bool outer = style == 0 ? (depth[o] % 2 == 0 || (!all_external && external(o))) : depth[o] == 0;
    if (!outer) continue;
    HatchRegion region{loops[o].points, {}};
    for (std::size_t h = 0; h < n; ++h) {
      if (parent[h] != o) continue;
      const bool hole = style == 1 || (depth[h] % 2 == 1 && (all_external || !external(h)));
      if (hole) region.holes.push_back(loops[h].points);
    }
    regions.push_back(std::move(region));
  }
  return regions;
}

void tessellate_block_hatch(const core::document::block::Hatch& hatch, const BlockTransform& t, PackedColor color,
                            std::vector<WorldLineVertex>& lines, std::vector<FillPiece>& fills) {
  std::vector<HatchLoop> loops;
  for (const core::document::BlockHatchLoop& l : hatch.loops) {
    if (l.points.size() <= 2) continue;
    HatchLoop loop;
    loop.flags = l.flags;
    for (std::size_t i = 0; i < l.points.size(); ++i) loop.points.push_back(t.apply_vertex(l.points[i], i));
    loops.push_back(std::move(loop));
  }
  if (loops.empty()) return;
  const std::vector<HatchRegion> regions = hatch_regions(loops, hatch.style);
  if (hatch.solid_fill || hatch.gradient) {
    for (const HatchRegion& r : regions) {
      if (r.holes.empty()) {
        fill_polygon(r.outer, color, fills);
      } else {
        fill_polygon_with_holes(r.outer, r.holes, color, fills);
      }
    }
    return;
  }
  if (hatch.pattern_lines.empty()) return;
  for (const HatchRegion& r : regions) {
    emit_region_pattern(r, hatch.pattern_lines, hatch.pattern_double, t, color, BayRule::Off, lines);
  }
}

void emit_region_pattern(const HatchRegion& r, std::span<const core::document::PatternLine> pattern_lines,
                         bool pattern_double, const BlockTransform& t, PackedColor color, BayRule bay,
                         std::vector<WorldLineVertex>& lines) {
  if (r.outer.size() < 3) return;
  const Vec2 o = t.apply({0, 0});
  const Box bx = box_of(r.outer);
  const double D = std::hypot(bx.x1 - bx.x0, bx.y1 - bx.y0);
  if (D < 1e-6) return;
  const Vec2 c{(bx.x0 + bx.x1) / 2.0, (bx.y0 + bx.y1) / 2.0};
  for (const core::document::PatternLine& fam : pattern_lines) {
    const double a = fam.angle * std::numbers::pi / 180.0;
    const Vec2 w = t.apply({std::cos(a), std::sin(a)}) - o;
    const double L = std::hypot(w.x, w.y);
    if (L < 1e-12) continue;
    const Vec2 u = w * (1.0 / L);
    const Vec2 g = t.apply(fam.offset) - o;
    const double sp = u.x * g.y - u.y * g.x;
    if (std::abs(sp) < 1e-6) continue;
    const Vec2 B = t.apply(fam.base);
    std::vector<double> dashes;
    for (double v : fam.dashes) dashes.push_back(v * L);
    const double n = std::min(std::ceil(D / std::abs(sp)), 2000.0);
    const auto W = static_cast<std::int64_t>(std::min(n + 2.0, 2000.0));
    const auto V = static_cast<std::int64_t>(std::clamp(std::round(((c.y - B.y) * u.x - (c.x - B.x) * u.y) / sp), -1e9, 1e9));
    const double ug = u.x * g.x + u.y * g.y;
    for (std::int64_t i = V - W; i <= V + W; ++i) {
      const Vec2 P = B + g * static_cast<double>(i);
      const double h = std::abs(c.y - P.y) + std::abs(c.x - P.x) + D;
      std::vector<Piece> pieces = clip_segment_to_polygon(P - u * h, P + u * h, r.outer);
      // Lines cut into several pieces by an open outer boundary keep only the last one.
      if (bay == BayRule::On && pieces.size() >= 2) pieces.erase(pieces.begin(), pieces.end() - 1);
      for (const Piece& piece : pieces) {
        const double phase = (piece[0].x - B.x) * u.x + (piece[0].y - B.y) * u.y - static_cast<double>(i) * ug;
        emit_segment_with_cutouts(piece[0], piece[1], dashes, phase, r.holes, color, lines);
      }
    }
    if (pattern_double) {
      const Vec2 w2 = t.apply({std::cos(a + std::numbers::pi / 2), std::sin(a + std::numbers::pi / 2)}) - o;
      const double L2 = std::hypot(w2.x, w2.y);
      if (L2 < 1e-12) continue;
      const Vec2 u2 = w2 * (1.0 / L2);
      std::vector<double> dashes2;
      for (double v : fam.dashes) dashes2.push_back(v * L2);
      const double asp = std::abs(sp);
      const auto V2 =
          static_cast<std::int64_t>(std::clamp(std::round(((c.y - B.y) * u2.x - (c.x - B.x) * u2.y) / asp), -1e9, 1e9));
      const Vec2 step{-u2.y * asp, u2.x * asp};
      for (std::int64_t i = V2 - W; i <= V2 + W; ++i) {
        const Vec2 P2 = B + step * static_cast<double>(i);
        const double h2 = std::abs(c.y - P2.y) + std::abs(c.x - P2.x) + D;
        for (const Piece& piece : clip_segment_to_polygon(P2 - u2 * h2, P2 + u2 * h2, r.outer)) {
          const double phase = (piece[0].x - B.x) * u2.x + (piece[0].y - B.y) * u2.y;
          emit_segment_with_cutouts(piece[0], piece[1], dashes2, phase, r.holes, color, lines);
        }
      }
    }
  }
}

}  // namespace orvo::ui::viewport::mesh
