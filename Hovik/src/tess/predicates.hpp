#pragma once
// Robust 2D orientation and in-circle tests for the triangulation. A floating-point filter
// answers almost every call; when its error bound cannot decide the sign, the determinant is
// evaluated exactly with floating-point expansions, so the sign is always right for finite
// input whose products neither overflow nor underflow.

#include <kit/vec.hpp>

namespace hovik::tess {

// Positive when a, b, c turn counter-clockwise, negative when clockwise, zero when collinear.
// Only the sign is exact; the magnitude approximates twice the triangle's signed area.
[[nodiscard]] double orient2d(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c);

// Positive when d lies inside the circle through a, b, c (given counter-clockwise), negative
// outside, zero on it. Only the sign is exact.
[[nodiscard]] double incircle(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c, kit::Vec2 d);

}  // namespace hovik::tess
