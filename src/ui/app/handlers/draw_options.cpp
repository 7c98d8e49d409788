#include <orvo/ui/app/handlers/draw_options.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/creation.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/tangent_circle.hpp>

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::app::handlers {

namespace ev = command_line::ev;
using command_line::CommandEventKind;
using command_line::HistoryKind;

namespace {

constexpr std::string_view kCornerPrompt = "Specify first corner point or [Chamfer/Elevation/Fillet/Thickness/Width]:";

// The option belongs to the running command: its mode is active or it owns the command line.
bool running(const App& app, ViewportMode mode, std::string_view command) {
  return app.handlers.draw.mode == mode || app.command_line.active_command == std::optional<std::string>(command);
}

void say(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Message); }
void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

void circle_method(App& app, std::uint8_t method) {
  if (!running(app, ViewportMode::DrawCircle, "CIRCLE")) return;
  DrawState& s = app.handlers.draw;
  if (s.mode != ViewportMode::DrawCircle) enter_mode(s, ViewportMode::DrawCircle);
  s.circle_submode = method;
  // Diameter answers the radius question: the centre stays.
  if (method != 1) s.draw_points.clear();
  if (method == 2) say(app, "Specify first point on circle:");
  if (method == 3) say(app, "Specify first end point of circle's diameter:");
}

// TTR (4) and TTT (5): the tangent picks start over.
void circle_tangent_method(App& app, std::uint8_t method) {
  if (!running(app, ViewportMode::DrawCircle, "CIRCLE")) return;
  DrawState& s = app.handlers.draw;
  if (method == 5) app.command_line.pending.circle_ttt_pending = true;
  if (s.mode != ViewportMode::DrawCircle) enter_mode(s, ViewportMode::DrawCircle);
  s.circle_submode = method;
  s.draw_points.clear();
  app.handlers.tangent_points = {};
  app.handlers.tangent_entities = {};
}

// ELLIPSE's Rotation answer: with both ends of the major axis given, the minor axis is the major
// one seen turned by that angle about the axis.
void ellipse_rotation(App& app, double radians) {
  DrawState& s = app.handlers.draw;
  app.handlers.ellipse_rotation = radians;
  notice(app, fmt::format("Ellipse rotation set to {:.1f}deg", radians * 57.29577951308232));
  if (s.mode != ViewportMode::DrawEllipse || s.draw_points.size() != 2) return;
  const double ratio = std::abs(std::cos(radians));
  // Beyond 89.4 degrees the ellipse would be a line.
  if (ratio < std::cos(89.4 * std::numbers::pi / 180.0)) {
    app.command_line.push_error("Rotation must be between 0 and 89.4 degrees.");
    return;
  }
  const kit::Vec2 c = s.ellipse_submode == 1 ? s.draw_points[0] : (s.draw_points[0] + s.draw_points[1]) * 0.5;
  const kit::Vec2 major = s.draw_points[1] - c;
  s.draw_points.push_back(c + kit::Vec2{-major.y, major.x} * ratio);
  create_entity_from_draw_points(app);
}

void polygon_method(App& app, std::uint8_t method, std::string_view prompt) {
  if (!running(app, ViewportMode::DrawPolygon, "POLYGON")) return;
  app.handlers.draw.draw_points.clear();
  app.handlers.draw.polygon_kind = method;
  say(app, prompt);
}

void ellipse_method(App& app, std::uint8_t method, std::string_view prompt) {
  if (!running(app, ViewportMode::DrawEllipse, "ELLIPSE")) return;
  enter_mode(app.handlers.draw, ViewportMode::DrawEllipse);
  app.handlers.draw.ellipse_submode = method;
  say(app, prompt);
}

}  // namespace

bool handle_draw_option(App& app, const command_line::CommandEvent& event) {
  DrawState& s = app.handlers.draw;
  const bool rect = running(app, ViewportMode::DrawRectangle, "RECTANGLE") || running(app, ViewportMode::DrawRectangle, "RECTANG");
  switch (event.kind()) {
    case CommandEventKind::CircleDiameter: circle_method(app, 1); return true;
    case CommandEventKind::Circle3Point: circle_method(app, 2); return true;
    case CommandEventKind::Circle2Point: circle_method(app, 3); return true;
    case CommandEventKind::CircleTtr: circle_tangent_method(app, 4); return true;
    case CommandEventKind::CircleTtt: circle_tangent_method(app, 5); return true;
    case CommandEventKind::CircleTtrTangent: {
      if (s.mode != ViewportMode::DrawCircle || s.circle_submode != 4) return true;
      const auto& t = *event.get<ev::CircleTtrTangent>();
      circle_ttr_tangent(app, {t.f0, t.f1});
      return true;
    }
    case CommandEventKind::CircleTtrRadius: circle_ttr_radius(app, event.get<ev::CircleTtrRadius>()->f0); return true;
    case CommandEventKind::RectangleChamfer:
      if (!rect) return true;
      app.command_line.pending.rect_chamfer_stage = 1;
      s.rect_fillet = 0.0;
      say(app, fmt::format("Specify first chamfer distance for rectangles <{:.4f}>:", s.rect_chamfer1));
      return true;
    case CommandEventKind::RectangleFillet:
      if (!rect) return true;
      app.command_line.pending.rect_fillet_pending = true;
      s.rect_chamfer1 = s.rect_chamfer2 = 0.0;
      say(app, fmt::format("Specify fillet radius for rectangles <{:.4f}>:", s.rect_fillet));
      return true;
    case CommandEventKind::RectangleWidth:
      if (!rect) return true;
      app.command_line.pending.rect_width_pending = true;
      say(app, fmt::format("Specify line width for rectangles <{:.4f}>:", s.rect_width));
      return true;
    case CommandEventKind::RectangleDimensions:
      if (!rect) return true;
      app.command_line.pending.rect_dimensions_stage = 1;
      say(app, "Specify length for rectangles:");
      return true;
    case CommandEventKind::RectangleArea:
      if (!rect) return true;
      app.command_line.pending.rect_area_stage = 1;
      say(app, "Enter area of rectangle:");
      return true;
    case CommandEventKind::RectangleRotation:
      if (!rect) return true;
      app.command_line.pending.rect_rotation_pending = true;
      say(app, fmt::format("Specify rotation angle or pick points <{:.2f}>:", s.rect_rotation));
      return true;
    case CommandEventKind::EllipseRotationValue:
      if (!running(app, ViewportMode::DrawEllipse, "ELLIPSE")) return true;
      ellipse_rotation(app, event.get<ev::EllipseRotationValue>()->f0);
      return true;
    case CommandEventKind::ArcEnd:
      // Start, end, centre: the start point stays and the end point comes next.
      if (s.mode != ViewportMode::DrawArc || s.draw_points.empty()) return true;
      s.arc_submode = 3;
      s.draw_points.resize(1);
      say(app, "Specify end point of arc:");
      return true;
    case CommandEventKind::RectangleChamferValue: {
      if (!rect) return true;
      const auto& v = *event.get<ev::RectangleChamferValue>();
      s.rect_chamfer1 = v.f0, s.rect_chamfer2 = v.f1, s.rect_fillet = 0.0;
      notice(app, fmt::format("Chamfer distances: {:.4f}, {:.4f}", v.f0, v.f1));
      say(app, kCornerPrompt);
      return true;
    }
    case CommandEventKind::RectangleFilletValue: {
      if (!rect) return true;
      s.rect_fillet = event.get<ev::RectangleFilletValue>()->f0;
      s.rect_chamfer1 = s.rect_chamfer2 = 0.0;
      notice(app, fmt::format("Fillet radius: {:.4f}", s.rect_fillet));
      say(app, kCornerPrompt);
      return true;
    }
    case CommandEventKind::RectangleWidthValue:
      if (!rect) return true;
      s.rect_width = event.get<ev::RectangleWidthValue>()->f0;
      notice(app, fmt::format("Line width: {:.4f}", s.rect_width));
      say(app, kCornerPrompt);
      return true;
    case CommandEventKind::RectangleDimensionsValue: {
      if (!rect) return true;
      const auto& d = *event.get<ev::RectangleDimensionsValue>();
      s.rect_size = std::pair{d.f0, d.f1};
      notice(app, fmt::format("Fixed dimensions: {:.4f} x {:.4f}", d.f0, d.f1));
      say(app, kCornerPrompt);
      return true;
    }
    case CommandEventKind::RectangleRotationValue:
      if (!rect) return true;
      s.rect_rotation = event.get<ev::RectangleRotationValue>()->f0;
      notice(app, fmt::format("Rotation angle: {:.2f}\u00b0", s.rect_rotation));
      say(app, kCornerPrompt);
      return true;
    case CommandEventKind::PolygonEdge: polygon_method(app, 2, "Specify first endpoint of edge:"); return true;
    case CommandEventKind::PolygonInscribed:
      polygon_method(app, 0, "Inscribed in circle. Specify radius of circle:");
      return true;
    case CommandEventKind::PolygonCircumscribed:
      polygon_method(app, 1, "Circumscribed about circle. Specify radius of circle:");
      return true;
    case CommandEventKind::EllipseCenter: ellipse_method(app, 1, "Specify center of ellipse:"); return true;
    case CommandEventKind::EllipseArc:
      ellipse_method(app, 2, "Specify axis endpoint of elliptical arc or [Center]:");
      return true;
    case CommandEventKind::ArcCenter:
      if (s.mode != ViewportMode::DrawArc) return true;
      s.arc_submode = 1;
      s.draw_points.clear();
      say(app, "Specify center point of arc:");
      return true;
    case CommandEventKind::PolylineWidthValue: {
      if (s.mode != ViewportMode::DrawPolyline) return true;
      const auto& w = *event.get<ev::PolylineWidthValue>();
      // Segments have one width: the two typed widths are averaged. It applies from the segment
      // that leaves the last vertex, which is the one the user is drawing.
      s.pline_width = (w.f0 + w.f1) * 0.5;
      if (!s.pline_vertices.empty()) s.pline_vertices.back().start_width = s.pline_vertices.back().end_width = s.pline_width;
      notice(app, fmt::format("Polyline width set to {:.4f}", s.pline_width));
      say(app, "Specify next point or [Arc/Close/Halfwidth/Length/Undo/Width]:");
      return true;
    }
    case CommandEventKind::PolylineArc:
    case CommandEventKind::PolylineLine:
      if (s.mode != ViewportMode::DrawPolyline) return true;
      s.pline_arc_mode = event.kind() == CommandEventKind::PolylineArc;
      if (auto p = current_prompt(s)) say(app, *p);
      return true;
    default:
      return false;
  }
}

}  // namespace orvo::ui::app::handlers
