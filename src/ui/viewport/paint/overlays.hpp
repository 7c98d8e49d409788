#pragma once
// The small overlays of a pane: the object snap glyph and marked point, the grips of the
// selected entities, and the LINE rubber band with its angle guide and typed-length circle.
// All take screen points already projected by the caller (or a projector for world points).

#include <orvo/ui/viewport/paint/colour_scheme.hpp>

#include <orvo/core/paint/painter.hpp>

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orvo::ui::viewport::paint {

using core::paint::Painter;
using kit::Vec2f;
using Projector = kit::FunctionRef<Vec2f(kit::Vec2)>;

// The glyph of a snap kind at screen point `at`, marker size `m` points, 1.5 points wide.
void draw_snap_glyph(Painter& painter, cad::entities::SnapPointKind kind, Vec2f at, float m, const ColourScheme& scheme);
// The faint plus at the marked point: the centre colour at 60 %.
void draw_marked_point(Painter& painter, Vec2f at, float m, const ColourScheme& scheme);

enum class GripState : std::uint8_t { Cold, Hover, Hot };
struct GripMark {
  Vec2f at;
  GripState state = GripState::Cold;
};
// Filled squares of side `size` points with an outline, in the colour of their state.
void draw_grips(Painter& painter, std::span<const GripMark> grips, float size, const ColourScheme& scheme);

// What the LINE preview reads from the drawing input.
struct LinePreviewInput {
  std::vector<kit::Vec2> points;       // collected points; the band starts at the last
  kit::Vec2 cursor;                    // processed cursor (world)
  std::optional<double> locked_angle;  // degrees
  std::optional<double> typed_length;
  bool arc_mode = false;
  float zoom = 1.0f;
};
// The end point the band runs to: the cursor, or the point the angle lock and typed length give.
kit::Vec2 line_preview_end(const LinePreviewInput& in);
void draw_line_preview(Painter& painter, const LinePreviewInput& in, Projector project, const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
