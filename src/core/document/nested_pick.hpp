#pragma once
// Picking inside block references: identifiers for the records of a block definition (sub-entity
// ids, which never collide with document ids), the recursive pick of the innermost record under
// a point, and live entities built from a block's records.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvo::core::document {

class Document;

inline constexpr std::uint64_t kSubEntityPositionMask = 0xFFFFF;
inline constexpr int kNestedPickDepthLimit = 32;
// Block records one pick may test over all nesting levels; blocks that reference other blocks
// many times at every level would otherwise multiply the work without bound.
inline constexpr std::uint64_t kNestedPickVisitBudget = 1'000'000;

// Top bit set, bits 22..62 from the FNV-1a hash of the ASCII-upper-cased block name, bits 0..19
// the position (saturated).
cad::entities::EntityId sub_entity_id(std::string_view block_name, std::uint64_t position);

// A block level's affine frame: block (u, v) -> origin + u * x_axis + v * y_axis.
struct BlockFrame {
  kit::Vec2 x_axis{1, 0}, y_axis{0, 1}, origin{0, 0};
  bool operator==(const BlockFrame&) const = default;
};

struct NestedPick {
  std::vector<cad::entities::EntityId> path;  // references descended through, innermost first
  cad::entities::EntityId leaf;
  BlockFrame frame;  // of the innermost block
};

std::optional<NestedPick> pick_nested_in_block(const Document& doc, std::string_view block_name, const BlockFrame& frame,
                                               kit::Vec2 p, double aperture, int depth);

// A live entity made from one block record (under `id`); nullptr for kinds without a live form.
std::unique_ptr<cad::entities::Entity> block_record_entity(const BlockEntity& record, cad::entities::EntityId id);

}  // namespace orvo::core::document
