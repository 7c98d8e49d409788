#include <orvo/ui/viewport/mesh/mesh_append.hpp>

#include <orvo/ui/viewport/mesh/build_driver.hpp>

#include <orvo/core/document/document.hpp>

#include <algorithm>
#include <unordered_map>

namespace orvo::ui::viewport::mesh {

std::optional<WorldMesh> append_entities_to_mesh(const WorldMesh& base, const core::document::Document& doc,
                                                 std::span<const cad::entities::EntityId> ids) {
  // Without draw ranges there is nothing to put the new lines' range beside: build instead.
  if (ids.empty() || base.empty || base.draw_ranges.empty() || !base.coarse_ranges.empty()) return std::nullopt;
  if (doc.layouts.empty() || !doc.layout().is_model) return std::nullopt;
  const auto& cache = doc.render_cache();
  std::unordered_map<cad::entities::EntityId, const core::document::RenderCacheEntry*, kit::Hash> wanted;
  for (const cad::entities::EntityId id : ids) wanted.emplace(id, nullptr);
  // New records sit at the end of the render list.
  for (auto it = cache.rbegin(); it != cache.rend(); ++it) {
    if (const auto w = wanted.find(it->entity_id); w != wanted.end() && w->second == nullptr) w->second = &*it;
  }
  WorldMesh out = base;
  for (const cad::entities::EntityId id : ids) {
    const core::document::RenderCacheEntry* entry = wanted.at(id);
    if (entry == nullptr || entry->hidden || entry->on_defpoints || entry->paper_space) return std::nullopt;
    if (out.entity_index.contains(id)) return std::nullopt;
    const auto order = static_cast<std::uint64_t>(std::max<std::int64_t>(entry->sequence, 0));
    std::optional<std::vector<WorldLineVertex>> lines =
        rebuild_entity_lines(doc, *entry, std::max(base.max_draw_order, order), base.origin);
    if (!lines || lines->empty()) return std::nullopt;
    EntityRange range;
    range.bounds = {entry->bounds_min.x, entry->bounds_min.y, entry->bounds_max.x, entry->bounds_max.y};
    range.line_first = static_cast<std::uint32_t>(out.lines.size());
    range.line_count = static_cast<std::uint32_t>(lines->size());
    out.lines.insert(out.lines.end(), lines->begin(), lines->end());
    out.entity_index.emplace(id, static_cast<std::uint32_t>(out.entity_ranges.size()));
    out.entity_ranges.push_back(range);
    push_merged_range(out.draw_ranges,
                      {DrawRangeKind::Lines, range.line_first, static_cast<std::int32_t>(range.line_count)});
  }
  return out;
}

}  // namespace orvo::ui::viewport::mesh
