#include <orvo/ui/viewport/draw_range_culling.hpp>

#include <orvo/ui/viewport/viewport.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>
#include <cmath>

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

std::vector<std::array<double, 4>> entity_cull_boxes(const mesh::WorldMesh& mesh, std::size_t first) {
  std::vector<std::array<double, 4>> out;
  if (first >= mesh.entity_ranges.size()) return out;
  out.reserve(mesh.entity_ranges.size() - first);
  const double ox = mesh.origin.x, oy = mesh.origin.y;
  for (const mesh::EntityRange& r : std::span(mesh.entity_ranges).subspan(first)) {
    std::array<double, 4> b = r.bounds;
    const auto add = [&](double x, double y) {
      if (!std::isfinite(x) || !std::isfinite(y)) return;
      b = {std::min(b[0], ox + x), std::min(b[1], oy + y), std::max(b[2], ox + x), std::max(b[3], oy + y)};
    };
    const auto each = [&](const auto& list, std::uint32_t from, std::uint32_t count, auto&& visit) {
      const std::size_t end = std::min<std::size_t>(list.size(), std::size_t{from} + count);
      for (std::size_t i = from; i < end; ++i) visit(list[i]);
    };
    each(mesh.lines, r.line_first, r.line_count, [&](const mesh::WorldLineVertex& v) { add(v.x, v.y); });
    each(mesh.points, r.point_first, r.point_count, [&](const mesh::WorldLineVertex& v) { add(v.x, v.y); });
    each(mesh.thick, r.thick_first, r.thick_count, [&](const mesh::WorldThickVertex& v) {
      add(v.ax, v.ay);
      add(v.bx, v.by);
    });
    out.push_back(b);
  }
  return out;
}

std::optional<std::vector<DrawRange>> pane_draw_ranges(const mesh::WorldMesh& mesh,
                                                      const core::document::ViewState& view, core::paint::RectF pane,
                                                      std::span<const std::array<double, 4>> boxes) {
  if (!is_plan_view(view) || mesh.entity_ranges.empty()) return std::nullopt;
  // The pane's corners in the drawing, with a 5% margin.
  std::array<double, 4> visible{1e300, 1e300, -1e300, -1e300};
  for (const kit::Vec2f corner : {pane.min, kit::Vec2f{pane.max.x, pane.min.y}, pane.max, kit::Vec2f{pane.min.x, pane.max.y}}) {
    const kit::Vec2 w = screen_to_world(view, pane, corner);
    visible = {std::min(visible[0], w.x), std::min(visible[1], w.y), std::max(visible[2], w.x), std::max(visible[3], w.y)};
  }
  const double mx = (visible[2] - visible[0]) * 0.05, my = (visible[3] - visible[1]) * 0.05;
  visible = {visible[0] - mx, visible[1] - my, visible[2] + mx, visible[3] + my};
  if (!std::isfinite(visible[0]) || !std::isfinite(visible[1]) || !std::isfinite(visible[2]) ||
      !std::isfinite(visible[3])) {
    return std::nullopt;
  }
  const bool own_boxes = boxes.size() == mesh.entity_ranges.size();
  const auto box_of = [&](std::size_t i) -> const std::array<double, 4>& {
    return own_boxes ? boxes[i] : mesh.entity_ranges[i].bounds;
  };
  // Only the entities in view become chunks, and a view over everything culls nothing, so a
  // large drawing seen whole costs one pass over the boxes and no list of its entities.
  std::size_t shown = 0;
  for (std::size_t i = 0; i < mesh.entity_ranges.size(); ++i) shown += misses(box_of(i), visible) ? 0 : 1;
  if (shown == mesh.entity_ranges.size()) return std::nullopt;
  std::vector<MeshChunk> chunks;
  chunks.reserve(shown);
  for (std::size_t i = 0; i < mesh.entity_ranges.size(); ++i) {
    if (misses(box_of(i), visible)) continue;
    const mesh::EntityRange& r = mesh.entity_ranges[i];
    chunks.push_back({box_of(i), r.line_first, static_cast<std::int32_t>(r.line_count), r.fill_offset,
                      static_cast<std::int32_t>(r.fill_count), r.thick_first, static_cast<std::int32_t>(r.thick_count),
                      r.point_first, static_cast<std::int32_t>(r.point_count)});
  }
  // Lineweight groups are built across entities: drawn in every view.
  std::vector<DrawRange> always;
  for (const DrawRange& r : mesh.draw_ranges) {
    if (r.kind == DrawRangeKind::GroupLines || (r.kind == DrawRangeKind::Thick && r.first >= mesh.group_thick_start)) {
      always.push_back(r);
    }
  }
  CullingInput in;
  in.fine = chunks;
  in.zoom = view.zoom;
  in.visible = visible;
  in.complete = mesh.draw_ranges;
  in.always = always;
  std::vector<DrawRange> culled = cull_draw_ranges(in);
  if (culled == mesh.draw_ranges) return std::nullopt;
  return culled;
}

}  // namespace orvo::ui::viewport
