#pragma once
// Fills a block reference's two display caches from the block table: the world box of its
// contents and their flattened world primitives, under its dynamic visibility state and with its
// array items.

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/block_bounds.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::core::document {

// Array items beyond this many get no primitives of their own (the box still covers them all).
inline constexpr std::uint32_t kMaxArrayItemsWithPrimitives = 256;

// The entity positions a visibility state shows, when the definition lists that state; none
// (everything) otherwise.
std::optional<std::vector<std::uint64_t>> visibility_state_indices(const BlockDefinition& def,
                                                                   const std::optional<std::string>& state);

// Recomputes both caches; both become absent when the block is missing or shows nothing.
void refresh_insert_caches(cad::entities::Insert& ins, const BlockTable& blocks);

}  // namespace orvo::core::document
