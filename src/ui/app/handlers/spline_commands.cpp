#include <orvo/ui/app/handlers/spline_commands.hpp>

#include <orvo/cad/entities/spline.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;

// Control points used as given, the degree lowered to what their number allows.
void clamp_control_vertices(ent::Spline& s, std::uint8_t degree) {
  const std::size_t n = s.control_points.size();
  const std::size_t p = std::min<std::size_t>(std::max<std::uint8_t>(degree, 1), n - 1);
  s.degree = static_cast<std::uint8_t>(p);
  s.knots.assign(p + 1, 0.0);
  const std::size_t inner = n - p - 1;
  for (std::size_t i = 1; i <= inner; ++i) s.knots.push_back(static_cast<double>(i) / static_cast<double>(inner + 1));
  s.knots.insert(s.knots.end(), p + 1, 1.0);
}

void create_spline(App& app, bool cv, std::uint8_t degree, const std::vector<kit::Vec2>& points) {
  auto spline = std::make_unique<ent::Spline>();
  if (cv) {
    spline->control_points = points;
    clamp_control_vertices(*spline, degree);
    spline->control_vertex_mode = true;
  } else {
    spline->fit_points = points;
    if (!spline->fit_control_points()) {
      app.command_line.push_error("SPLINE: could not build the curve.");
      return;
    }
  }
  spline->clear_samples();
  std::uint8_t made_degree = spline->degree;
  const bool added = commit(app, "Add Entities", [&](core::document::Document& doc, Commit& c) {
    spline->set_id(doc.next_entity_id());
    doc.apply_current_properties(spline->properties_mut());
    c.added.push_back(std::move(spline));
    return true;
  });
  if (!added) {
    app.command_line.push_error("SPLINE: no active document.");
    return;
  }
  app.command_line.push_history(fmt::format("SPLINE: {} spline created from {} point(s){}.",
                                            cv ? "control-vertex" : "fit", points.size(),
                                            cv ? fmt::format(" of degree {}", made_degree) : std::string()),
                                command_line::HistoryKind::Notice);
}

}  // namespace

void handle_spline(App& app, bool control_vertices, std::uint8_t degree, const std::vector<kit::Vec2>& points) {
  if (points.empty()) {
    {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) doc->clear_selection();
    }
    enter_mode(app.handlers.draw, ViewportMode::DrawSpline);
    app.handlers.spline_control_vertices = control_vertices;
    app.handlers.spline_degree = degree;
    app.command_line.set_active_command("SPLINE");
    app.command_line.push_history(
        control_vertices ? "Specify first control point:" : "Specify first point or [Method/Knots/Object]:",
        command_line::HistoryKind::Message);
    return;
  }
  if (points.size() == 1) {
    app.command_line.push_error("SPLINE: give at least two points.");
    return;
  }
  create_spline(app, control_vertices, degree, points);
}

bool finish_spline(App& app) {
  DrawState& s = app.handlers.draw;
  if (s.mode != ViewportMode::DrawSpline) return false;
  const std::vector<kit::Vec2> points = s.draw_points;
  reset_draw_state(s);
  app.command_line.clear_active_command();
  if (points.size() >= 2) {
    create_spline(app, app.handlers.spline_control_vertices, app.handlers.spline_degree, points);
  } else {
    app.command_line.push_error("SPLINE: give at least two points.");
  }
  return true;
}

}  // namespace orvo::ui::app::handlers
