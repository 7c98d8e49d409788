#pragma once
// Small drawing routines in screen pixels that block members and the entity painters share:
// where a dash pattern starts so both ends of a path look alike, the filled body of a solid, a
// point in its display mode, and an arc given on screen, solid or with its linetype.

#include <orvo/core/paint/painter.hpp>

#include <orvo/cad/entities/entity_properties.hpp>

#include <cstdint>

namespace orvo::ui::viewport::blocks {

using core::paint::Rgba8;
using kit::Vec2f;

// How much the first dash (length `first_dash`) of a pattern of period `period` is shortened so
// that the remainder of a path of `length` is split evenly over both ends.
double centered_dash_offset(double length, double period, double first_dash);

// A SOLID's body from its four corners (outline 1, 2, 4, 3): a triangle when the last two
// corners meet (within 1e-6), nothing when a coordinate is not finite.
void fill_solid_quad(core::paint::Painter& painter, Vec2f p1, Vec2f p2, Vec2f p3, Vec2f p4, Rgba8 colour);

// A point in display mode `mode`: mode & 7 picks dot, pixel, plus, cross or tick; 32 adds a
// circle and 64 a square around it. `size` in pixels.
void paint_point_marker(core::paint::Painter& painter, float x, float y, Rgba8 colour, float size, std::uint16_t mode);

// An arc with centre and radius in screen pixels, angles counter-clockwise in drawing
// orientation (radians; a sweep not above 0 gains a full turn), 8 to 48 chords by its length on
// screen. Dashed linetypes walk each chord afresh, their pattern scaled by `pixel_scale` (pixels
// per drawing unit) and `linetype_scale`.
void paint_screen_arc(core::paint::Painter& painter, float cx, float cy, float radius, float start_angle,
                      float end_angle, Rgba8 colour, float width, const cad::entities::LinePattern& linetype,
                      double pixel_scale, double linetype_scale);

}  // namespace orvo::ui::viewport::blocks
