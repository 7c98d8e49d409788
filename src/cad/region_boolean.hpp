#pragma once
// Booleans of planar regions (union, subtract, intersect) by decomposition: both outlines are
// ear-clipped into triangles, the triangles are clipped against each other with a half-plane
// clipper, the pieces of the result are collected, and the outline is found by cancelling the
// edges two pieces share and tracing what remains into loops. Regions are polygonal: arcs arrive
// already sampled, and results come back snapped to a 1e-9 grid.

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::cad {

using RegionPoint = kit::Vec2;
using RegionLoop = std::vector<RegionPoint>;       // closed implicitly; the first point is not repeated
using RegionTriangle = std::array<RegionPoint, 3>;  // counter-clockwise
using RegionPiece = std::vector<RegionPoint>;       // a convex polygon

enum class BooleanOp : std::uint8_t { Union = 0, Subtract = 1, Intersect = 2 };

struct RegionShape {
  RegionLoop outer;               // counter-clockwise
  std::vector<RegionLoop> holes;  // clockwise, inside outer
  bool operator==(const RegionShape&) const = default;
};

// Combines two outer loops (either orientation); Subtract is first minus second. Never fails:
// degenerate operands give an empty result, except that subtracting a degenerate second operand
// gives the first operand's outline. Work grows with the product of the two triangle counts.
[[nodiscard]] std::vector<RegionShape> region_boolean(const RegionLoop& first, const RegionLoop& second, BooleanOp op);

// Counter-clockwise triangles of the loop; empty for fewer than 3 points or no area.
[[nodiscard]] std::vector<RegionTriangle> triangulate_loop(const RegionLoop& loop);

// The pieces that remain after removing every triangle in turn.
[[nodiscard]] std::vector<RegionPiece> subtract_triangles(std::vector<RegionPiece> pieces,
                                                          const std::vector<RegionTriangle>& triangles);

// The overlap of two triangles, when it has area.
[[nodiscard]] std::optional<RegionPiece> intersect_triangles(const RegionTriangle& a, const RegionTriangle& b);

// The parts of a convex polygon outside the triangle.
[[nodiscard]] std::vector<RegionPiece> polygon_minus_triangle(const RegionPiece& polygon, const RegionTriangle& triangle);

enum class KeepSide : std::uint8_t { Left, Right };

// The part of the polygon on one side of the directed line p0 -> p1; points within 1e-12 (of the
// unnormalised cross product) of the line count as on both sides.
[[nodiscard]] RegionPiece clip_half_plane(const RegionPiece& polygon, RegionPoint p0, RegionPoint p1, KeepSide side);

}  // namespace orvo::cad
