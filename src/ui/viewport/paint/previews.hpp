#pragma once
// Command previews: what the next click of the pending drawing command would create, drawn as
// rubber bands in the pane's preview colour. One preview per frame, chosen by the draw mode; a
// pending deferred tangent snap shows its own marker instead. Also the tangent point from a
// point to a circle or arc that the previews and the drawing input share.

#include <orvo/ui/viewport/input/draw_state.hpp>
#include <orvo/ui/viewport/paint/overlays.hpp>

#include <orvo/core/document/view_state.hpp>

#include <array>
#include <optional>
#include <vector>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::viewport::paint {

struct PreviewContext {
  input::ViewportMode mode = input::ViewportMode::Select;
  std::vector<kit::Vec2> points;
  std::vector<cad::entities::PolylineVertex> polyline_vertices;
  kit::Vec2 cursor;      // processed cursor (world)
  kit::Vec2 raw_cursor;  // before snapping
  std::optional<double> locked_angle;       // degrees
  std::optional<double> typed_length;
  std::optional<double> arc_tangent_angle;  // radians: where the polyline leaves its last vertex
  bool line_arc_mode = false, polyline_arc_mode = false;
  std::uint8_t circle_method = 0;  // 0 centre-radius, 1 centre-diameter, 2 3P, 3 2P, 4 Ttr, 5 tan-tan-tan
  std::uint8_t arc_method = 0;     // 0 3P, 1 centre-start-end, 2 start-centre-end, 3 start-end-centre, 4 end,
                                   // 5 start-centre-angle, 6 start-centre-length
  std::array<std::optional<kit::Vec2>, 3> tangent_points;  // picks on the objects of a tangent circle
  double donut_inner_radius = 0.5, donut_outer_radius = 1.0;
  std::optional<kit::Vec2> base_point;  // move, copy, stretch, rotate, scale; first point of the mirror line
  std::vector<cad::entities::EntityId> selection;  // in selection order
  // Dimension commands: the extension-line origins (or a picked circle's centre), a typed rotation
  // (degrees), the chain origins and the previous chain dimension's line location.
  std::optional<kit::Vec2> first_point, second_point;
  std::optional<double> linear_rotation;
  std::optional<kit::Vec2> baseline_origin, continue_origin, last_dim_line_point;
  bool circle_picked = false;
  double picked_radius = 0.0;
  // Angular, arc-length and jogged dimensions: the objects picked so far.
  struct AngularLines {
    kit::Vec2 line1_start, line1_end, line2_start, line2_end, vertex;
  };
  struct PickedArc {
    kit::Vec2 centre, start, end;
  };
  std::optional<AngularLines> angular_lines;
  std::optional<PickedArc> angular_arc, arc_length_arc;
  std::optional<std::pair<kit::Vec2, kit::Vec2>> angular_first_line;
  bool angular_three_point = false;
  std::optional<kit::Vec2> jog_center_point, jog_dim_line_point;
  std::vector<kit::Vec2> path_points;  // spline, leader and multiline vertices so far
  bool clip_polygonal = false;         // an image clip boundary is a polygon, not a rectangle
  std::uint8_t ellipse_method = 0;  // 0 and 2 axis end points, 1 centre first
  std::uint8_t polygon_method = 0;  // 0 inscribed, 1 circumscribed, 2 by edge
  std::uint64_t polygon_sides = 4;
  std::uint8_t deferred_snap_kind = 255;  // 5 perpendicular, 6 tangent, 255 none
  std::optional<cad::entities::EntityId> deferred_tangent_entity;
  std::optional<double> deferred_tangent_angle;  // radians
  const core::document::ViewState* view = nullptr;
  Vec2f pane_centre;
  bool dark_background = true;
};

struct TangentPoint {
  kit::Vec2 point;
  double angle = 0.0;  // radians, of the point seen from the centre
};
// The tangent point from `from` to a circle or arc nearest the reference angle (or, without one,
// the cursor); none for other kinds, a point inside or on the curve, or no tangent on the arc.
std::optional<TangentPoint> curve_tangent_point(const cad::entities::Entity& curve, kit::Vec2 from,
                                                std::optional<double> reference_angle, kit::Vec2 cursor);

// Draws the deferred-tangent marker or the mode's preview; `doc` serves the deferred tangent.
void draw_command_preview(Painter& painter, const PreviewContext& ctx, const core::document::Document* doc);

// Shapes every preview shares: a marker (filled dot) marks a picked point, a ring (4-point
// outline) a centre; arcs are counter-clockwise with 8 to 256 chords by their size on screen.
void marker(Painter& painter, Vec2f at, Rgba8 colour, float radius = 3.0f);
void ring(Painter& painter, Vec2f at, Rgba8 colour);
void circle_outline(Painter& painter, Projector project, kit::Vec2 c, double r, core::paint::Stroke stroke);
void preview_arc(Painter& painter, Projector project, kit::Vec2 c, double r, double a0, double sweep,
                 core::paint::Stroke stroke);
// An angle difference as a counter-clockwise sweep: not above 0 gains a full turn.
double positive_sweep(double w);

// CIRCLE by its input method, ARC by its input method, DONUT at the cursor.
void draw_circle_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke,
                         Rgba8 guide);
void draw_arc_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke);
void draw_donut_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke);
// Move, copy, stretch, rotate, scale and mirror: base point, band and ghosts of the selection.
void draw_modify_preview(Painter& painter, const PreviewContext& ctx, Projector project, const ColourScheme& scheme,
                         const core::document::Document* doc);

// Dimensions: the dimension the next click would create, drawn with the drawing's current
// dimension style; linear, aligned, baseline and continue show a schematic without a drawing,
// the others only their markers and guides.
void draw_dimension_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke,
                            const core::document::Document* doc);
// An open arrowhead 10 points long and 8 wide, its point at `tip`, pointing away from `toward`.
void draw_preview_arrow(Painter& painter, Vec2f tip, Vec2f toward, core::paint::Stroke stroke);

// Spline, leader, multiline, measure, wipeout, image clip, realtime zoom, image and table
// placement: paths and readouts in screen space.
void draw_path_preview(Painter& painter, const PreviewContext& ctx, Projector project, const ColourScheme& scheme);

// The polyline's pending segments, its rubber band (a tangent arc in arc mode) and vertex markers.
void draw_polyline_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke);

}  // namespace orvo::ui::viewport::paint
