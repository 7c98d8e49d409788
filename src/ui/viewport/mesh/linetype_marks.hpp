#pragma once
// The shapes and text strings of complex linetypes along lines and arcs: where along the curve
// each mark of the pattern stands, and the SHX strokes that draw it, collected as world-space
// segments for the caller to turn into its own vertices.

#include <orvo/core/document/linetype_marks.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orvo::cad::shx {
struct ShxFont;
}

namespace orvo::ui::viewport::mesh {

using core::document::LinetypeMark;
using MarkSegments = std::vector<std::pair<kit::Vec2, kit::Vec2>>;  // (start, end) in world units
using PatternSegments = std::span<const std::pair<double, bool>>;   // (length, pen down)

// (distance along the curve, mark index) pairs, grouped by mark in increasing distance. A curve
// shorter than one period carries no marks.
std::vector<std::pair<double, std::size_t>> linetype_mark_positions(PatternSegments segments, double scale,
                                                                    double length, bool centred,
                                                                    std::span<const LinetypeMark> marks);

void place_linetype_marks_on_line(kit::Vec2 a, kit::Vec2 b, PatternSegments segments, double scale,
                                  std::span<const LinetypeMark> marks, MarkSegments& out);
// Angles in radians, counter-clockwise from `start` to `end`.
void place_linetype_marks_on_arc(kit::Vec2 centre, double radius, double start, double end, PatternSegments segments,
                                 double scale, std::span<const LinetypeMark> marks, MarkSegments& out);

// One mark at `anchor` on a curve running in direction `direction` (radians).
void draw_linetype_mark(const LinetypeMark& mark, kit::Vec2 anchor, double direction, double scale, MarkSegments& out);

// The strokes of one glyph scaled by `a` and shifted `b` along the baseline; returns a x the
// glyph's advance (0 when the font lacks the code).
double draw_shx_glyph_strokes(const cad::shx::ShxFont& font, std::uint16_t code, double a, double b, kit::Vec2 anchor,
                              double rotation, MarkSegments& out);

}  // namespace orvo::ui::viewport::mesh
