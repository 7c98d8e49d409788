#pragma once
// The boxes of block definitions in block coordinates, measured once per block (and visibility
// state) and kept until a block changes, so every reference's world box costs a lookup and four
// corner placements instead of a walk over its block's records.

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/block_bounds.hpp>

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace orvo::core::document {

struct BlockBoxCache {
  // (block name, visibility state) -> box of the shown records; none when nothing is shown.
  std::map<std::pair<std::string, std::optional<std::string>>, std::optional<cad::entities::Bounds2D>> boxes;

  // The block's box, measured on the first call; none for a missing or empty block.
  std::optional<cad::entities::Bounds2D> local_box(const std::string& block_name,
                                                   const std::optional<std::string>& visibility_state,
                                                   const BlockTable& blocks);
  void clear() { boxes.clear(); }
};

// The world box of a reference's contents over all its array items, carried through its plane;
// none when its block is missing or shows nothing. Attributes and clipping are left to
// Insert::bounds.
std::optional<cad::entities::Bounds2D> insert_contents_box(const cad::entities::Insert& ins, const BlockTable& blocks,
                                                           BlockBoxCache& cache);

// Sets a reference's cached box from its block (the cached primitives are left alone).
void refresh_insert_box(cad::entities::Insert& ins, const BlockTable& blocks, BlockBoxCache& cache);

}  // namespace orvo::core::document
