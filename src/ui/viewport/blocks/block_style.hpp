#pragma once
// What a block member's stored colour and lineweight become on screen: ByBlock (and ByLayer on
// layer "0") take the reference's colour, ByLayer the layer's, with a missing or near-white
// layer drawn black; standard lineweights snap to whole-pixel widths. And the sampling density
// of splines inside blocks.

#include <orvo/core/paint/painter.hpp>

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::blocks {

using core::paint::Rgba8;

// `aci` 0 ByBlock, 1..255 palette, 256 ByLayer; `true_color` 0xRRGGBB wins when present.
Rgba8 resolve_entity_color(Rgba8 inherited, const core::document::Document* doc, std::int32_t aci,
                           std::optional<std::uint32_t> true_color, std::string_view layer);
// The same for an index alone, with `fallback` in place of the inherited colour.
Rgba8 resolve_aci_color(std::int32_t aci, std::string_view layer, Rgba8 fallback, const core::document::Document* doc);

// The dash lengths of a member's linetype (positive dash, negative gap, 0 dot) and the scale
// they are drawn at: the member's scale (1 when 0) times the drawing's global scale.
struct LinetypeDashes {
  std::vector<double> lengths;
  double scale = 1.0;
};
// ByLayer and ByBlock take the layer's linetype; Continuous, unknown names and patterns without a
// gap draw solid (none).
std::optional<LinetypeDashes> resolve_block_linetype(const core::document::Document* doc, std::string_view linetype,
                                                     std::string_view layer, double entity_scale);

// Strokes a screen polyline with `dashes` whose lengths are scaled to screen points by
// `to_screen` (points per drawing unit); solid when a pattern period is under 2 points.
void stroke_dashed(core::paint::Painter& painter, std::span<const kit::Vec2f> pts, bool closed,
                   core::paint::Stroke stroke, const LinetypeDashes* dashes, double to_screen);

// Whole-pixel stroke width of a lineweight (hundredths of a millimetre); `fallback` for negative
// codes.
float lineweight_to_pixels(float fallback, std::int32_t lineweight);

// Chords for a spline member so a circle the size of its control box deviates by at most half a
// pixel, scaled by a quarter of the control points; floor min(8 n, 256), ceiling 3000.
std::size_t spline_segment_count(std::span<const kit::Vec2> points, kit::FunctionRef<kit::Vec2f(kit::Vec2)> to_screen);

}  // namespace orvo::ui::viewport::blocks
