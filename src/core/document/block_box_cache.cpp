#include <orvo/core/document/block_box_cache.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/core/document/block_primitives.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/insert_cache.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

namespace ent = cad::entities;

std::optional<ent::Bounds2D> BlockBoxCache::local_box(const std::string& block_name,
                                                       const std::optional<std::string>& visibility_state,
                                                       const BlockTable& blocks) {
  auto key = std::make_pair(block_name, visibility_state);
  if (const auto it = boxes.find(key); it != boxes.end()) return it->second;
  std::optional<ent::Bounds2D> box;
  if (const auto it = blocks.find(block_name); it != blocks.end()) {
    box = block_bounds_in_state(it->second, blocks, visibility_state_indices(it->second, visibility_state));
  }
  boxes.emplace(std::move(key), box);
  return box;
}

std::optional<ent::Bounds2D> insert_contents_box(const ent::Insert& ins, const BlockTable& blocks, BlockBoxCache& cache) {
  const auto def = blocks.find(ins.block_name);
  if (def == blocks.end()) return std::nullopt;
  const auto local = cache.local_box(ins.block_name, ins.visibility_state, blocks);
  if (!local) return std::nullopt;
  const BlockPlacement place{ins.insertion_point, ins.x_scale, ins.y_scale, ins.rotation, def->second.base_point};
  const std::uint32_t columns = std::clamp<std::uint32_t>(ins.column_count, 1, 1024);
  const std::uint32_t rows = std::clamp<std::uint32_t>(ins.row_count, 1, 1024);
  const double r = ins.rotation * ent::kDegToRad;
  const auto item_offset = [&](std::uint32_t c, std::uint32_t row) {
    const ent::Point2 v{c * ins.column_spacing, row * ins.row_spacing};
    return ent::Point2{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
  };
  ent::Bounds2D box = ent::Bounds2D::empty();
  const ent::Point2 corners[] = {local->min, {local->max.x, local->min.y}, local->max, {local->min.x, local->max.y}};
  // Items are translated copies, so the extreme items bound the whole array.
  for (const std::uint32_t c : {0u, columns - 1}) {
    for (const std::uint32_t row : {0u, rows - 1}) {
      for (const ent::Point2& k : corners) box.add(place(k) + item_offset(c, row));
    }
  }
  // A reference in a plane of its own: insertion point and contents are plane coordinates.
  if (const auto& n = ins.properties().extrusion; n && !(n->x == 0 && n->y == 0 && n->z > 0)) {
    const Ocs ocs = Ocs::from_normal(*n);
    const double z = ins.properties().elevation;
    ent::Bounds2D world = ent::Bounds2D::empty();
    for (const ent::Point2& k : {box.min, ent::Point2{box.max.x, box.min.y}, box.max, ent::Point2{box.min.x, box.max.y}}) {
      world.add(ocs.to_world(k, z));
    }
    box = world;
  }
  if (!std::isfinite(box.min.x) || !std::isfinite(box.min.y) || !std::isfinite(box.max.x) || !std::isfinite(box.max.y)) {
    return std::nullopt;
  }
  return box;
}

void refresh_insert_box(ent::Insert& ins, const BlockTable& blocks, BlockBoxCache& cache) {
  ins.cached_bounds = insert_contents_box(ins, blocks, cache);
}

}  // namespace orvo::core::document
