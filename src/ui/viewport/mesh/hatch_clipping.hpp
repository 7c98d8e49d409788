#pragma once
// Pattern hatching: construction lines cut to the inside of a boundary and the outside of its
// holes, then into the dashes of the pattern line with a phase in pattern coordinates.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <kit/vec.hpp>

#include <array>
#include <span>
#include <vector>

namespace orvo::ui::viewport::mesh {

using Piece = std::array<kit::Vec2, 2>;

// Pieces of A-B inside the polygon (even-odd), in order along the segment.
std::vector<Piece> clip_segment_to_polygon(kit::Vec2 a, kit::Vec2 b, std::span<const kit::Vec2> polygon);
// Pieces of A-B outside the polygon; the whole segment for an empty polygon.
std::vector<Piece> cut_segment_by_polygon(kit::Vec2 a, kit::Vec2 b, std::span<const kit::Vec2> polygon);
// Dashes (> 0), gaps (< 0) and dots (0) of one piece whose start lies at pattern coordinate phase.
void emit_pattern_dashes(kit::Vec2 a, kit::Vec2 b, std::span<const double> dashes, double phase, PackedColor color,
                         std::vector<WorldLineVertex>& lines);
// The segment minus every cut-out polygon, dashed as if it were whole.
void emit_segment_with_cutouts(kit::Vec2 a, kit::Vec2 b, std::span<const double> dashes, double phase,
                               std::span<const std::vector<kit::Vec2>> cutouts, PackedColor color,
                               std::vector<WorldLineVertex>& lines);

}  // namespace orvo::ui::viewport::mesh
