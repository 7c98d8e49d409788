#include <orvo/ui/viewport/draw_range_culling.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>

namespace orvo::ui::viewport {

namespace {

using mesh::DrawRange;
using mesh::DrawRangeKind;

// Appends a range, merged into the last one when it is of the same kind and follows it directly
// (fill ranges start at byte offsets into 4-byte indices).
void push(std::vector<DrawRange>& out, DrawRangeKind kind, std::uint32_t first, std::int32_t count) {
  if (count <= 0) return;
  const std::uint64_t stride = kind == DrawRangeKind::Fills ? 4 : 1;
  if (!out.empty() && out.back().kind == kind && kind != DrawRangeKind::Points &&
      out.back().first + static_cast<std::uint64_t>(out.back().count) * stride == first) {
    out.back().count += count;
    return;
  }
  out.push_back({kind, first, count, 0.0f});
}

bool misses(const std::array<double, 4>& box, const std::array<double, 4>& visible) {
  return box[2] < visible[0] || box[0] > visible[2] || box[3] < visible[1] || box[1] > visible[3];
}

}  // namespace

std::vector<DrawRange> cull_draw_ranges(const CullingInput& in) {
  const bool use_coarse = !in.coarse.empty() && in.coarse_threshold > 0.0 && in.coarse_threshold * in.zoom < 2.0;
  const std::span<const MeshChunk> chunks = use_coarse ? in.coarse : in.fine;
  std::vector<DrawRange> out;
  for (const MeshChunk& c : chunks) {
    if (misses(c.bounds, in.visible)) continue;
    push(out, DrawRangeKind::Fills, c.fill_first, c.fill_count);
    push(out, DrawRangeKind::Lines, c.line_first, c.line_count);
    push(out, DrawRangeKind::Thick, c.thick_first, c.thick_count);
    if (c.point_count > 0) {
      std::int32_t count = c.point_count;
      if (in.point_density) {
        const auto d = static_cast<std::int64_t>(std::clamp<std::uint32_t>(*in.point_density, 1, 1000));
        count = static_cast<std::int32_t>(std::max<std::int64_t>(d * c.point_count / 1000, 1));
      }
      push(out, DrawRangeKind::Points, c.point_first, count);
    }
  }
  if (out.size() > kMaxCulledRanges && !in.complete.empty()) {
    out.assign(in.complete.begin(), in.complete.end());
  } else {
    out.insert(out.end(), in.always.begin(), in.always.end());
  }
  if (kit::env::cached_is_exactly("ORVO_FRAME_PROFILE", "1") && !out.empty()) {
    std::int64_t points = 0;
    for (const DrawRange& r : out) points += r.kind == DrawRangeKind::Points ? r.count : 0;
    if (points > 0) kit::diag::eprintln("[PERF] point draw: {} verts in {} batches", points, out.size());
  }
  return out;
}

}  // namespace orvo::ui::viewport
