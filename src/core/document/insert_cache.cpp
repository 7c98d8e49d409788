#include <orvo/core/document/insert_cache.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/core/document/block_primitives.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

namespace ent = cad::entities;

std::optional<std::vector<std::uint64_t>> visibility_state_indices(const BlockDefinition& def,
                                                                   const std::optional<std::string>& state) {
  if (!state) return std::nullopt;
  for (const VisibilityState& v : def.visibility_states) {
    if (v.name == *state) return v.entities;
  }
  return std::nullopt;
}

void refresh_insert_caches(ent::Insert& ins, const BlockTable& blocks) {
  ins.clear_caches();
  const auto it = blocks.find(ins.block_name);
  if (it == blocks.end()) return;
  const BlockDefinition& def = it->second;
  const auto indices = visibility_state_indices(def, ins.visibility_state);
  const auto local = block_bounds_in_state(def, blocks, indices);
  if (!local) return;
  const BlockPlacement place{ins.insertion_point, ins.x_scale, ins.y_scale, ins.rotation, def.base_point};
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
  ins.cached_bounds = box;
  std::vector<ent::BlockPrimitive> prims =
      block_primitives(def, ins.insertion_point, ins.x_scale, ins.y_scale, ins.rotation, indices, blocks, 0);
  if (columns * rows > 1 && columns * rows <= kMaxArrayItemsWithPrimitives) {
    for (std::uint32_t row = 0; row < rows; ++row) {
      for (std::uint32_t c = 0; c < columns; ++c) {
        if (c == 0 && row == 0) continue;
        auto item = block_primitives(def, ins.insertion_point + item_offset(c, row), ins.x_scale, ins.y_scale,
                                     ins.rotation, indices, blocks, 0);
        for (auto& p : item) prims.push_back(std::move(p));
      }
    }
  }
  ins.cached_primitives = std::move(prims);
}

}  // namespace orvo::core::document
