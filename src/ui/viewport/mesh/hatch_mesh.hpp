#pragma once
// Hatch entities of the drawing in the world mesh: a solid fill in one colour, a gradient fill
// with per-vertex colours, or the pattern's line families clipped to the boundary regions. The
// builders read the calling thread's tessellation context (origin, dot list) and change nothing
// in the hatch.

#include <orvo/ui/viewport/mesh/world_mesh.hpp>

#include <orvo/cad/entities/hatch.hpp>

#include <optional>
#include <vector>

namespace orvo::ui::viewport::mesh {

// One boundary edge as a polyline under the thread's chord tolerance; none when it would have
// fewer than 2 points.
std::optional<std::vector<kit::Vec2>> flatten_hatch_edge(const cad::entities::HatchEdge& edge);
// One boundary loop as a point list (closing implicitly): polyline loops with their bulge arcs,
// edge loops flattened edge by edge and chained end to nearest end; near-duplicate points dropped.
std::vector<kit::Vec2> flatten_hatch_loop(const cad::entities::HatchLoop& loop);

// Fills the hatch's regions (outer boundaries with their islands, by its island style) in `color`;
// loops that flatten to fewer than 3 points are left out.
void build_hatch_solid_fill(const cad::entities::Hatch& hatch, PackedColor color, std::vector<FillPiece>& fills);

// One piece per loop that flattens to 3 or more points, coloured along the gradient's direction
// by its shape (the name, any letter case; unknown names are linear). No holes: nested loops
// give overlapping pieces, each with the whole colour range.
void build_hatch_gradient_fill(const std::vector<cad::entities::HatchLoop>& loops,
                               const cad::entities::HatchGradientFill& gradient, std::vector<FillPiece>& fills);

// The pattern line families (and their crossing families when the hatch is double) cut to the
// regions and dashed; dots go to the thread's dot list.
void build_hatch_mesh(const cad::entities::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines);

// ORVO_HATCH_BAY is anything but exactly "0" (read once per process): pattern lines cut into
// several pieces by an open outer boundary keep only their last piece.
bool hatch_bay_enabled();
// Per boundary polygon: whether it holds a point of an open outermost edge loop.
std::vector<bool> open_boundary_marks(const cad::entities::Hatch& hatch,
                                      const std::vector<std::vector<kit::Vec2>>& polygons);

// The gradient's shape function: t in 0..1 to the mix of the second colour.
float gradient_shape(std::string_view upper_name, float t);

// What the build driver draws for one hatch: the background colour under a pattern, then the
// gradient, the solid fill or the pattern lines.
void emit_hatch(const cad::entities::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines,
                std::vector<FillPiece>& fills);

}  // namespace orvo::ui::viewport::mesh
