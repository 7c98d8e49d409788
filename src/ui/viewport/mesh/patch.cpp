#include <orvo/ui/viewport/mesh/patch.hpp>

#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/diag.hpp>

#include <algorithm>

namespace orvo::ui::viewport::mesh {

InstalledWorldMesh InstalledWorldMesh::from_mesh(const WorldMesh& mesh) {
  InstalledWorldMesh installed;
  installed.entity_index = mesh.entity_index;
  installed.entity_ranges = mesh.entity_ranges;
  installed.coarse_ranges = mesh.coarse_ranges;
  installed.draw_ranges = mesh.draw_ranges;
  installed.max_draw_order = mesh.max_draw_order;
  installed.origin = mesh.origin;
  installed.coarse_size = mesh.coarse_size;
  for (const DrawRange& r : mesh.draw_ranges) {
    if (r.kind == DrawRangeKind::GroupLines || (r.kind == DrawRangeKind::Thick && r.first >= mesh.group_thick_start)) {
      installed.lineweight_ranges.push_back(r);
    }
  }
  if (mesh.empty) installed.draw_ranges.clear();
  return installed;
}

std::optional<PatchKind> patch_world_vbo_entity(InstalledWorldMesh& installed, WorldMeshFrameData& frame_data,
                                                const core::document::Document& doc, cad::entities::EntityId id) {
  if (!installed.coarse_ranges.empty() || installed.entity_index.empty()) return std::nullopt;
  const auto it = installed.entity_index.find(id);
  if (it == installed.entity_index.end() || it->second >= installed.entity_ranges.size()) return std::nullopt;
  EntityRange& record = installed.entity_ranges[it->second];
  if (record.thick_count != 0 || record.fill_count != 0 || record.line_count == 0) return std::nullopt;
  if (doc.layouts.empty() || !doc.layout().is_model) return std::nullopt;
  const auto& cache = doc.render_cache();
  const auto entry = std::find_if(cache.begin(), cache.end(), [&](const auto& e) { return e.entity_id == id; });
  if (entry == cache.end() || entry->hidden || entry->on_defpoints) return std::nullopt;
  std::optional<std::vector<WorldLineVertex>> lines =
      rebuild_entity_lines(doc, *entry, installed.max_draw_order, installed.origin);
  if (!lines || lines->empty()) return std::nullopt;
  const std::uint32_t w = record.line_count;
  const auto n = static_cast<std::uint32_t>(lines->size());
  if (frame_profile_enabled()) {
    kit::diag::eprintln("[PERF] update_entity_vbo {}: {} verts -> {} ({})", id.value, w, n,
                        n == w ? "in-place patch" : "dead-range + append");
  }
  const std::array<double, 4> bounds{entry->bounds_min.x, entry->bounds_min.y, entry->bounds_max.x,
                                     entry->bounds_max.y};
  if (n == w) {
    frame_data.queue_line_patch(record.line_first, std::move(*lines));
    record.bounds = bounds;
    return PatchKind::InPlace;
  }
  frame_data.queue_line_patch(record.line_first, std::vector<WorldLineVertex>(w, kBlankLineVertex));
  const std::uint32_t first = frame_data.append_line_vertices(*lines);
  record.bounds = bounds;
  record.line_first = first;
  record.line_count = n;
  if (!installed.draw_ranges.empty()) {
    installed.draw_ranges.push_back({DrawRangeKind::Lines, first, static_cast<std::int32_t>(n)});
  }
  return PatchKind::DeadRangeAndAppend;
}

}  // namespace orvo::ui::viewport::mesh
