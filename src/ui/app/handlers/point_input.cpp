#include <orvo/ui/app/handlers/point_input.hpp>

#include <orvo/cad/entities/leader.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/add_selected.hpp>
#include <orvo/ui/app/handlers/creation.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/tangent_circle.hpp>
#include <orvo/ui/viewport/input/shape_builders.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::app::handlers {

namespace ent = cad::entities;
using command_line::HistoryKind;
using kit::Vec2;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::drawing::point_input";
constexpr std::string_view kCommandTarget = "orvo::ui::app::handlers::command";
constexpr std::string_view kDonutTarget = "orvo::ui::app::drawing::dimension";

// The draw mode a command's first typed point enters when its start left the mode idle.
std::optional<ViewportMode> late_mode(const App& app, std::string_view cmd) {
  if (cmd == "LINE") return ViewportMode::DrawLine;
  if (cmd == "ARC") return ViewportMode::DrawArc;
  if (cmd == "CIRCLE") return ViewportMode::DrawCircle;
  if (cmd == "POLYLINE" || cmd == "PLINE") return ViewportMode::DrawPolyline;
  if (cmd == "RECTANGLE" || cmd == "RECTANG") return ViewportMode::DrawRectangle;
  if (cmd == "ELLIPSE") return ViewportMode::DrawEllipse;
  if (cmd == "POINT") return ViewportMode::DrawPoint;
  if (cmd == "POLYGON" && app.handlers.polygon_sides_given) return ViewportMode::DrawPolygon;
  return std::nullopt;
}

core::document::UserCoordinateSystem active_ucs(const App& app) {
  auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  return doc ? doc->current_ucs() : core::document::UserCoordinateSystem::world();
}

void write_prompt(App& app) {
  if (auto p = current_prompt(app.handlers.draw)) app.command_line.push_history(*p, HistoryKind::Message);
}

// Ends the command: the mode goes idle and the command line is free.
void end_command(App& app) {
  reset_draw_state(app.handlers.draw);
  app.command_line.clear_active_command();
}

// Adds a new entity with the current properties to the active drawing and records it there.
// Returns the copy kept for the caller's message, or nullptr without a drawing.
std::unique_ptr<ent::Entity> add_recorded(App& app, std::unique_ptr<ent::Entity> e, std::string label) {
  auto docs = app.documents->write();
  core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return nullptr;
  doc->apply_current_properties(e->properties_mut());
  auto copy = e->clone_box();
  doc->add_entity(std::move(e));
  app.handlers.undo.of(*doc).record_add_entity(*copy, std::move(label));
  return copy;
}

// A polyline through the collected vertices, open or closed; false without enough vertices.
bool create_polyline(App& app, bool closed) {
  DrawState& s = app.handlers.draw;
  if (s.pline_vertices.size() < 2) return false;
  std::vector<ent::PolylineVertex> verts = s.pline_vertices;
  std::optional<ent::EntityId> id;
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) id = doc->next_entity_id();
  }
  if (!id) return false;
  const auto n = verts.size();
  if (!add_recorded(app, std::make_unique<ent::Polyline>(*id, std::move(verts), closed), "PLINE")) return false;
  app.command_line.push_history(closed ? fmt::format("Closed polyline created with {} vertices", n)
                                       : fmt::format("Polyline created with {} vertices", n),
                                HistoryKind::Notice);
  return true;
}

// A leader through the points given, arrowhead at the first; false with fewer than two.
bool create_leader(App& app) {
  const std::vector<Vec2> pts = app.handlers.draw.seq_points;
  if (pts.size() < 2) return false;
  std::optional<ent::EntityId> id;
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) id = doc->next_entity_id();
  }
  if (!id) return false;
  std::vector<ent::Point2> vertices;
  for (const Vec2 p : pts) vertices.push_back({p.x, p.y});
  if (!add_recorded(app, std::make_unique<ent::Leader>(*id, std::move(vertices)), "LEADER")) return false;
  app.command_line.push_history(fmt::format("Leader created with {} vertices", pts.size()), HistoryKind::Notice);
  return true;
}

// A polyline vertex; in arc mode the segment before it becomes the arc that leaves the previous
// vertex along the direction the polyline had there.
void push_pline_vertex(DrawState& s, Vec2 p) {
  if (!s.pline_vertices.empty()) {
    ent::PolylineVertex& prev = s.pline_vertices.back();
    const Vec2 pv{prev.x, prev.y};
    const double chord = std::atan2(p.y - pv.y, p.x - pv.x);
    if (s.pline_arc_mode && s.pline_tangent) {
      prev.bulge = viewport::input::bulge_from_tangent(pv, p, *s.pline_tangent);
      // The arc turns by 4·atan(bulge); it ends turned by half of that past the chord.
      s.pline_tangent = chord + 2.0 * std::atan(prev.bulge);
    } else {
      s.pline_tangent = chord;
    }
  }
  s.pline_vertices.push_back({p.x, p.y, 0.0, s.pline_width, s.pline_width});
}

// A point already appended to the collected points: the LINE sequence or the polyline takes it,
// and the shape is made once it has enough points.
void take_collected_point(App& app, Vec2 p) {
  DrawState& s = app.handlers.draw;
  if (s.mode == ViewportMode::DrawLine) {
    push_line_sequence(s, p);
    KIT_LOG_INFO(kLogTarget, "Added to line_sequence, count={}", s.seq_points.size());
  } else if (s.mode == ViewportMode::DrawPolyline) {
    push_pline_vertex(s, p);
  } else if (s.mode == ViewportMode::DrawLeader) {
    push_line_sequence(s, p);
    s.draw_points = {p};
    app.command_line.push_history("Specify next point or <finish>:", HistoryKind::Message);
    return;
  }
  if (has_enough_points(s)) create_entity_from_draw_points(app);
  write_prompt(app);
}

}  // namespace

// One donut centred on the typed point, with the diameters DONUT was given; the mode stays for
// the next centre.
void place_donut(App& app, Vec2 c) {
  const DrawState& s = app.handlers.draw;
  const double ri = s.donut_inner_radius, ro = s.donut_outer_radius;
  KIT_LOG_INFO(kDonutTarget, "Creating donut from keyboard: center=({:.2f}, {:.2f}), inner_r={:.2f}, outer_r={:.2f}", c.x,
               c.y, ri, ro);
  const double w = ro - ri, m = (ri + ro) / 2.0;
  if (!(w > 1e-10) || !(m > 1e-10)) {
    app.command_line.push_error("Invalid donut dimensions");
  } else {
    std::optional<ent::EntityId> id;
    {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) id = doc->next_entity_id();
    }
    std::vector<ent::PolylineVertex> v{{c.x + m, c.y, 1.0, w, w}, {c.x - m, c.y, 1.0, w, w}};
    if (id && add_recorded(app, std::make_unique<ent::Polyline>(*id, std::move(v), true), "DONUT")) {
      app.command_line.push_history(
          fmt::format("Donut created: center ({:.2f},{:.2f}), inner \u00d8{:.2f}, outer \u00d8{:.2f}", c.x, c.y, 2.0 * ri,
                      2.0 * ro),
          HistoryKind::Notice);
    }
  }
  app.command_line.push_history("Specify center of donut or <exit>:", HistoryKind::Message);
}

void handle_point_input(App& app, double x, double y, bool relative) {
  DrawState& s = app.handlers.draw;
  if (app.command_line.active_command && s.mode == ViewportMode::Select) {
    if (auto m = late_mode(app, *app.command_line.active_command)) enter_mode(s, *m);
  }
  if (s.mode == ViewportMode::DrawDonut) {
    const auto ucs = active_ucs(app);
    const Vec2 base = relative && !s.draw_points.empty() ? s.draw_points.back() : Vec2{ucs.origin.x, ucs.origin.y};
    place_donut(app, base + Vec2{ucs.x_axis.x, ucs.x_axis.y} * x + Vec2{ucs.y_axis.x, ucs.y_axis.y} * y);
    return;
  }
  if (s.from_pending) {
    if (!s.from_base) {
      // FROM: this point is the base; the next one is the offset from it.
      s.from_base = push_typed_point(s, x, y, relative, active_ucs(app));
      s.draw_points.pop_back();
      app.command_line.push_history("Specify offset <Offset>:", HistoryKind::Message);
      return;
    }
    // The offset is in drawing coordinates, as typed (with or without @).
    const Vec2 p = *s.from_base + Vec2{x, y};
    s.from_pending = false;
    s.from_base.reset();
    KIT_LOG_INFO(kLogTarget, "FROM offset applied: base + ({}, {}) = ({:.2f}, {:.2f})", x, y, p.x, p.y);
    s.draw_points.push_back(p);
    take_collected_point(app, p);
    return;
  }
  Vec2 p = push_typed_point(s, x, y, relative, active_ucs(app));
  if (s.m2p_pending) {
    s.draw_points.pop_back();
    if (!s.m2p_first) {
      s.m2p_first = p;
      app.command_line.push_history("Second point of mid:", HistoryKind::Message);
      return;
    }
    // M2P: the point midway between the two given.
    p = (*s.m2p_first + p) * 0.5;
    s.m2p_pending = false;
    s.m2p_first.reset();
    s.draw_points.push_back(p);
  }
  if (s.mode == ViewportMode::DrawCircle && s.circle_submode == 4) {
    // A typed tangent point carries no object.
    s.draw_points.pop_back();
    circle_ttr_tangent(app, p);
    return;
  }
  KIT_LOG_INFO(kLogTarget, "handle_point_input: point=({}, {}), mode={}", p.x, p.y, draw_mode_name(s.mode));
  take_collected_point(app, p);
}

void handle_polar_input(App& app, double angle_deg, double length) {
  DrawState& s = app.handlers.draw;
  s.typed_angle.reset();
  const auto ucs = active_ucs(app);
  const double t = angle_deg * std::numbers::pi / 180.0;
  const Vec2 v = Vec2{ucs.x_axis.x, ucs.x_axis.y} * (length * std::cos(t)) +
                 Vec2{ucs.y_axis.x, ucs.y_axis.y} * (length * std::sin(t));
  if (s.mode != ViewportMode::DrawLine && s.mode != ViewportMode::DrawPolyline) {
    app.command_line.push_error("Polar input valid for LINE, POLYLINE and transform commands");
    return;
  }
  const Vec2 base = s.draw_points.empty() ? Vec2{0, 0} : s.draw_points.back();
  const Vec2 p = base + v;
  KIT_LOG_INFO(kLogTarget, "Polar input: {}@{:.1f}\u00b0 (UCS) from WCS({:.2f},{:.2f}) -> WCS({:.2f},{:.2f})", length,
               angle_deg, base.x, base.y, p.x, p.y);
  s.draw_points.push_back(p);
  take_collected_point(app, p);
}

void handle_length_input(App& app, double length) {
  DrawState& s = app.handlers.draw;
  if (s.mode != ViewportMode::DrawLine && s.mode != ViewportMode::DrawPolyline) {
    app.command_line.push_error("Length input only valid for LINE and POLYLINE");
    return;
  }
  if (s.draw_points.empty()) {
    app.command_line.push_error("No base point - click first point");
    return;
  }
  const Vec2 last = s.draw_points.back();
  const Vec2 cursor = app.viewport.cursor_world;
  const double a = std::atan2(cursor.y - last.y, cursor.x - last.x);
  const Vec2 p = last + Vec2{std::cos(a), std::sin(a)} * length;
  app.command_line.push_history(fmt::format("Line at {:.1f}\u00b0, length {:.2f}", a * 180.0 / std::numbers::pi, length),
                                HistoryKind::Notice);
  s.draw_points.push_back(p);
  take_collected_point(app, p);
}

void handle_line_from_point(App& app, double x, double y) {
  DrawState& s = app.handlers.draw;
  if (s.mode != ViewportMode::DrawLine) {
    app.command_line.push_error("From only available in LINE command");
    return;
  }
  const auto ucs = active_ucs(app);
  const Vec2 p = Vec2{ucs.origin.x, ucs.origin.y} + Vec2{ucs.x_axis.x, ucs.x_axis.y} * x + Vec2{ucs.y_axis.x, ucs.y_axis.y} * y;
  if (!s.draw_points.empty()) {
    s.draw_points.push_back(p);
    push_line_sequence(s, p);
    app.command_line.push_history(fmt::format("Point: ({:.4f},{:.4f})", x, y), HistoryKind::Message);
    // The collected points make a segment as a typed point would.
    if (has_enough_points(s)) create_entity_from_draw_points(app);
    return;
  }
  s.draw_points = {p};
  push_line_sequence(s, p);
  app.command_line.push_history(fmt::format("First point: ({:.4f},{:.4f})", x, y), HistoryKind::Message);
  app.command_line.push_history("Specify next point or [Angle/Length/Close/Undo]:", HistoryKind::Message);
}

void close_current_shape(App& app) {
  DrawState& s = app.handlers.draw;
  KIT_LOG_INFO(kCommandTarget, "close_current_shape: mode={}, line_sequence_count={}", draw_mode_name(s.mode),
               s.seq_points.size());
  if (s.mode == ViewportMode::DrawLine) {
    if (s.seq_points.size() < 2) {
      app.command_line.push_error("Need at least 2 points to close a shape");
      return;
    }
    const Vec2 a = s.seq_points.back(), b = s.seq_points.front();
    std::optional<ent::EntityId> id;
    {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) id = doc->next_entity_id();
    }
    if (id && add_recorded(app, std::make_unique<ent::Line>(*id, a.x, a.y, b.x, b.y), "LINE")) {
      app.command_line.push_history(
          fmt::format("Shape closed: ({:.2f},{:.2f}) to ({:.2f},{:.2f})", a.x, a.y, b.x, b.y), HistoryKind::Notice);
    }
    s.seq_points.clear();
    s.line_segment_ids.clear();
    end_command(app);
    return;
  }
  if (s.mode == ViewportMode::DrawPolyline) {
    if (s.draw_points.size() < 2) {
      app.command_line.push_error("Need at least 2 points to close a shape");
      return;
    }
    (void)create_polyline(app, true);
    end_command(app);
    return;
  }
  app.command_line.push_error("Close command only works with LINE or POLYLINE");
}

void undo_last_point(App& app) {
  DrawState& s = app.handlers.draw;
  auto notice = [&app](const std::string& t) { app.command_line.push_history(t, HistoryKind::Notice); };
  switch (s.mode) {
    case ViewportMode::DrawLine: {
      const std::size_t n = s.seq_points.size();
      if (n == 0) {
        app.command_line.push_error("No points to undo");
        return;
      }
      if (n == 1) {
        s.seq_points.clear();
        s.draw_points.clear();
        notice("First point removed");
        write_prompt(app);
        return;
      }
      s.seq_points.pop_back();
      if (!s.line_segment_ids.empty()) {
        const ent::EntityId id = s.line_segment_ids.back();
        s.line_segment_ids.pop_back();
        auto docs = app.documents->write();
        if (core::document::Document* doc = docs->active_document()) {
          (void)doc->remove_entity(id);
          // The segment is gone: its creation must not stay on the undo history, where redo
          // would bring it back after the user took it out.
          app.handlers.undo.of(*doc).forget_add_of(id);
          KIT_LOG_INFO(kLogTarget, "Undo: Removed line entity {}", id.value);
        }
      }
      s.draw_points = {s.seq_points.back()};
      notice(fmt::format("Line removed. {} point(s) in sequence", s.seq_points.size()));
      write_prompt(app);
      return;
    }
    case ViewportMode::DrawPolyline: case ViewportMode::DrawArc: case ViewportMode::DrawRectangle:
    case ViewportMode::DrawEllipse:
      if (s.draw_points.empty()) {
        app.command_line.push_error("No points to undo");
        return;
      }
      s.draw_points.pop_back();
      if (s.mode == ViewportMode::DrawPolyline && !s.pline_vertices.empty()) s.pline_vertices.pop_back();
      notice(fmt::format("Point removed. {} point(s) remaining", s.draw_points.size()));
      write_prompt(app);
      return;
    default:
      app.command_line.push_error("Undo command not available in current mode");
  }
}

void finish_drawing(App& app) {
  DrawState& s = app.handlers.draw;
  if (s.mode == ViewportMode::DrawLine) {
    end_command(app);
    app.command_line.push_history("Line command finished", HistoryKind::Notice);
    return;
  }
  if (s.mode == ViewportMode::DrawPolyline) (void)create_polyline(app, false);
  if (s.mode == ViewportMode::DrawLeader) (void)create_leader(app);
  end_command(app);
  restore_addselected_stash(app);
}

}  // namespace orvo::ui::app::handlers
