#pragma once
// Screen-space strokes for lines wider than a pixel: each segment becomes a quad of a fixed pixel
// half width, with joins where segments meet and round caps at open ends. ORVO_JOIN = "miter" or
// "MITER" selects miter joins; anything else round joins.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <kit/vec.hpp>

#include <span>
#include <vector>

namespace orvo::ui::viewport::mesh {

// `lines` is a line list (vertices 2k, 2k+1); w the half width in logical pixels.
void emit_thick_strokes(std::span<const WorldLineVertex> lines, float w, std::vector<WorldThickVertex>& thick);
// A disc of n fan triangles around j (origin-relative coordinates).
void emit_round_join(kit::Vec2 j, float w, PackedColor color, float depth, int n, std::vector<WorldThickVertex>& thick);
// The wedge between the strokes P->J and J->N (origin-relative coordinates).
void emit_miter_join(kit::Vec2 p, kit::Vec2 j, kit::Vec2 n, float w, PackedColor color, float depth,
                     std::vector<WorldThickVertex>& thick);

}  // namespace orvo::ui::viewport::mesh
