#include <orvo/cad/hatch/hatch_render.hpp>

#include <orvo/cad/hatch/boundary_rings.hpp>
#include <orvo/cad/hatch/ring_nesting.hpp>

#include <algorithm>
#include <limits>

namespace orvo::cad::hatch {

namespace {

Rgba8 rgba_of(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16),
          static_cast<std::uint8_t>(c >> 24)};
}

}  // namespace

std::vector<FillArea> hatch_fill_areas(const entities::Hatch& hatch) {
  const auto rings = boundary_rings(hatch.loops, hatch.seed_points);
  std::vector<std::vector<Point2>> pts;
  std::vector<std::uint32_t> flags;
  pts.reserve(rings.size());
  for (const HatchRing& r : rings) {
    pts.push_back(r.points);
    flags.push_back(r.loop_index < hatch.loops.size() ? hatch.loops[r.loop_index].path_type : 0u);
  }
  std::vector<FillArea> out;
  for (const HatchRegion& region : group_hatch_regions(pts, flags, hatch.style)) {
    FillArea area{pts[region.outer], {}};
    for (const std::size_t h : region.holes) area.holes.push_back(pts[h]);
    out.push_back(std::move(area));
  }
  return out;
}

PatternLayout hatch_pattern_layout(const entities::Hatch& hatch, std::span<const FillArea> areas) {
  PatternLayout out;
  for (const FillArea& area : areas) {
    std::vector<std::vector<Point2>> rings{area.outer};
    rings.insert(rings.end(), area.holes.begin(), area.holes.end());
    auto laid = layout_pattern_segments(rings, hatch.pattern_lines, {.double_lines = hatch.pattern_double});
    out.truncated = out.truncated || laid.truncated;
    out.segments.insert(out.segments.end(), laid.segments.begin(), laid.segments.end());
  }
  return out;
}

void paint_hatch(Painter& painter, WorldToScreen to_screen, const entities::Hatch& hatch, Rgba8 color) {
  const auto areas = hatch_fill_areas(hatch);
  if (hatch.gradient) {
    const auto& g = *hatch.gradient;
    for (const FillArea& area : areas) {
      Point2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}, hi = -lo;
      for (const Point2 p : area.outer) lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)}, hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      const LinearGradient lg{lo, hi, g.angle, rgba_of(g.color1), rgba_of(g.color2)};
      paint_region_fill(painter, to_screen, area.outer, area.holes, [&](Point2 p) { return lg.at(p); });
    }
    return;
  }
  if (hatch.solid_fill) {
    Rgba8 opaque = color;
    opaque.a = 255;
    for (const FillArea& area : areas) paint_region_fill(painter, to_screen, area.outer, area.holes, [&](Point2) { return opaque; });
    return;
  }
  const auto layout = hatch_pattern_layout(hatch, areas);
  paint_pattern_segments(painter, to_screen, layout.segments, color);
}

bool hatch_pick(const entities::Hatch& hatch, Point2 p, double tolerance) {
  for (const FillArea& area : hatch_fill_areas(hatch)) {
    if (!point_in_ring(p, area.outer)) continue;
    if (std::any_of(area.holes.begin(), area.holes.end(), [&](const auto& h) { return point_in_ring(p, h); })) continue;
    return point_on_hatch_pattern(p, tolerance, hatch.is_filled(), hatch.pattern_lines, hatch.pattern_double);
  }
  return false;
}

}  // namespace orvo::cad::hatch
