#pragma once
// Rotate and Move actions of a reference to an anonymous copy of a dynamic block name their
// entities by the handles of the true definition; these routines translate them into positions
// in the anonymous block's entity list by matching kind, layer and geometry. Only the
// reference's own action list changes.

#include <orvo/cad/entities/dynamic_block.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvo::core::document {

// Positions of "no entity": a Rotate action that applies to nothing.
inline constexpr std::uint64_t kNoEntityIndex = 18446744073709551615ULL;

void resolve_rotate_anon(std::vector<cad::entities::DynamicAction>& actions,
                         const std::map<std::string, std::uint64_t>& handle_index,
                         const std::vector<BlockEntity>& true_entities, const std::vector<BlockEntity>& anon_entities);
void resolve_move_anon(std::vector<cad::entities::DynamicAction>& actions,
                       const std::map<std::string, std::uint64_t>& handle_index,
                       const std::vector<BlockEntity>& true_entities, const std::vector<BlockEntity>& anon_entities);

}  // namespace orvo::core::document
