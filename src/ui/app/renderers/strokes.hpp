#pragma once
// Screen strokes of the screen pass: up to three superimposed layers (halo, middle band, the
// stroke) with rounded corners and caps, round end dots for thick lines, and the display width of
// lineweights.

#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <span>

namespace orvo::core::document {
class Document;
}
namespace orvo::cad::entities {
class Entity;
}

namespace orvo::ui::app::renderers {

struct StrokeLayer {
  float width = 1.0f;
  core::paint::Rgba8 colour;
};

// Layer 1 first, layer 3 on top; layers with a transparent colour are skipped.
void stroke_layered_polyline(core::paint::Painter& painter, std::span<const kit::Vec2f> points, const StrokeLayer& l1,
                             const StrokeLayer& l2, const StrokeLayer& l3);

// A filled dot of the stroke's width at a thick line's end (wider than 1.5 px only).
void draw_round_end_dot(core::paint::Painter& painter, kit::Vec2f at, float width, core::paint::Rgba8 colour);

// Millimetres to display pixels, by the display table.
float lineweight_to_pixels(float mm);

// The entity's own lineweight, else its layer's; a block reference also takes the heaviest
// lineweight its block's entities store. 0 when none is set.
float effective_lineweight_mm(const core::document::Document& doc, const cad::entities::Entity& e);

// ORVO_HALO_EDGE_PX, read once: 3.5 unless it parses whole as a number; clamped to [0, 20].
float halo_edge_px();

}  // namespace orvo::ui::app::renderers
