#pragma once
// Linetyped geometry already on the screen: one segment (its pattern stretched so that a whole
// number of repetitions fills it) and one full circle (chords by its pixel radius).

#include <orvo/core/document/linetypes.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

namespace orvo::ui::app::renderers {

// `pattern` null: continuous. Lengths of the pattern are drawing units, `zoom` pixels per unit.
void paint_screen_segment(core::paint::Painter& painter, kit::Vec2f p0, kit::Vec2f p1, core::paint::Rgba8 colour,
                          float width, const core::document::DashPattern* pattern, float zoom, float dash_scale);

// A dashed circle restarts its pattern on every chord.
void paint_screen_circle(core::paint::Painter& painter, kit::Vec2f centre, float radius, core::paint::Rgba8 colour,
                         float width, const core::document::DashPattern* pattern, float zoom, float dash_scale);

}  // namespace orvo::ui::app::renderers
