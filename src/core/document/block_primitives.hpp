#pragma once
// A block definition as placed by one reference, flattened into world-space drawing primitives
// (the display and picking cache of block references). Nested references follow through the
// block table with a depth counter; beyond the limit a reference is drawn as a unit circle.

#include <orvo/cad/entities/block_primitive.hpp>
#include <orvo/core/document/block_bounds.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::core::document {

inline constexpr int kBlockPrimitivesDepthLimit = 16;
// Records one flattening may visit over all nesting levels: blocks that reference other blocks
// many times at every level would otherwise multiply without bound. The rest is left out.
inline constexpr std::uint64_t kBlockPrimitivesRecordBudget = 2'000'000;

// The placement of a definition: T(p) = position + R(rotation) ((p - base) * (sx, sy)).
struct BlockPlacement {
  cad::entities::Point2 position;
  double sx = 1.0, sy = 1.0;
  double rotation = 0.0;  // degrees
  cad::entities::Point2 base;

  cad::entities::Point2 operator()(cad::entities::Point2 p) const;
  double average_scale() const;
};

// `indices`, when present, restricts the entities to those positions (the reference's
// visibility state).
std::vector<cad::entities::BlockPrimitive> block_primitives(const BlockDefinition& def, cad::entities::Point2 position,
                                                            double sx, double sy, double rotation,
                                                            const std::optional<std::vector<std::uint64_t>>& indices,
                                                            const BlockTable& blocks, int depth);

// The arrowhead of a leader line: a triangle of length `size` and width size/3 at the tip,
// pointing away from `next`; nothing for a zero size or direction.
void push_arrowhead(std::vector<cad::entities::BlockPrimitive>& out, const BlockPlacement& t, cad::entities::Point2 tip,
                    cad::entities::Point2 next, double size);

}  // namespace orvo::core::document
