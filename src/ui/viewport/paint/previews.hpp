#pragma once
// Command previews: what the next click of the pending drawing command would create, drawn as
// rubber bands in the pane's preview colour. One preview per frame, chosen by the draw mode; a
// pending deferred tangent snap shows its own marker instead. Also the tangent point from a
// point to a circle or arc that the previews and the drawing input share.

#include <orvo/ui/viewport/input/draw_state.hpp>
#include <orvo/ui/viewport/paint/overlays.hpp>

#include <orvo/core/document/view_state.hpp>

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
  std::uint8_t circle_method = 0;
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

// The polyline's pending segments, its rubber band (a tangent arc in arc mode) and vertex markers.
void draw_polyline_preview(Painter& painter, const PreviewContext& ctx, Projector project, core::paint::Stroke stroke);

}  // namespace orvo::ui::viewport::paint
