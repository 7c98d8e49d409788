#include <orvo/ui/app/handlers/draw_options.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <fmt/format.h>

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
  s.draw_points.clear();
  if (method == 2) say(app, "Specify first point on circle:");
  if (method == 3) say(app, "Specify first end point of circle's diameter:");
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
