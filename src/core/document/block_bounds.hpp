#pragma once
// The 2D box of a block definition, measured from its stored records (no entities are built,
// multiline text excepted), following nested references through the block table with the
// nesting depth limited and cycles broken.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvo::core::document {

using BlockTable = std::map<std::string, BlockDefinition>;

// Nested references deeper than this many expanded names contribute their insertion point only.
inline constexpr std::size_t kBlockBoundsDepthLimit = 16;
// Records one measurement may visit over all nesting levels. Blocks that reference other blocks
// many times at every level multiply the work without bound (ten references over sixteen levels
// are 10^16 visits); once the budget is spent, further nested references count as their
// insertion points.
inline constexpr std::uint64_t kBlockBoundsRecordBudget = 4'000'000;

// The box of a definition, optionally restricted to the entity positions of `visible`. `path`
// holds the nested block names being expanded (outermost first); it is restored on return.
std::optional<cad::entities::Bounds2D> block_bounds(const BlockDefinition& def, const BlockTable& blocks,
                                                    std::vector<std::string>& path,
                                                    const std::set<std::uint64_t>* visible);
// As block_bounds with a fresh path; a present index list, even empty, restricts the entities.
std::optional<cad::entities::Bounds2D> block_bounds_in_state(const BlockDefinition& def, const BlockTable& blocks,
                                                             const std::optional<std::vector<std::uint64_t>>& indices);

// Per-record marks: an attribute that follows a block reference (through other attributes)
// belongs to that reference.
std::vector<bool> attributes_of_references(const std::vector<BlockEntity>& entities);

// The measured width of a single-line text record.
double block_text_width(const block::Text& text);

}  // namespace orvo::core::document
