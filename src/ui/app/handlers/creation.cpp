#include <orvo/ui/app/handlers/creation.hpp>

#include <orvo/ui/app/handlers/ucs_points.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/add_selected.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/viewport/input/shape_builders.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::app::handlers {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::drawing::creation";
constexpr double kTiny = 1e-10;
constexpr double kFar = 1e8;  // half length of construction lines and rays

double dist(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// What one mode's step produced.
struct Outcome {
  std::unique_ptr<ent::Entity> entity;  // to add; a copy goes to the undo history
  std::string notice;
  bool keep_last_point = false;
  bool keep_first_point = false;  // XLINE and RAY: the next through point shares the base point
  bool finish = false;
};

std::vector<ent::PolylineVertex> plain_vertices(std::span<const Vec2> pts) {
  std::vector<ent::PolylineVertex> v;
  v.reserve(pts.size());
  for (const Vec2 p : pts) v.push_back({p.x, p.y, 0.0, 0.0, 0.0});
  return v;
}

Outcome line_step(core::document::Document& doc, const DrawState& s) {
  const Vec2 a = s.draw_points[0], b = s.draw_points[1];
  Outcome o;
  o.entity = std::make_unique<ent::Line>(doc.next_entity_id(), a.x, a.y, b.x, b.y);
  o.notice = fmt::format("Line created: ({:.2f},{:.2f}) to ({:.2f},{:.2f})", a.x, a.y, b.x, b.y);
  o.keep_last_point = true;
  return o;
}

Outcome xline_step(core::document::Document& doc, const DrawState& s) {
  // The prompt then asks for the next through point, so the base point stays (the pointer path
  // does the same); keeping the through point instead would start the next line somewhere else.
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = true, .finish = false};
  const Vec2 a = s.draw_points[0], b = s.draw_points[1];
  const double l = dist(a, b);
  if (l <= kTiny) return o;
  const Vec2 u = (b - a) * (1.0 / l);
  const bool ray = s.mode == ViewportMode::DrawRay;
  const Vec2 st = ray ? a : a - u * kFar, en = a + u * kFar;
  auto e = std::make_unique<ent::Line>(doc.next_entity_id(), st.x, st.y, en.x, en.y);
  e->kind = ray ? ent::LineKind::Ray : ent::LineKind::XLine;
  o.entity = std::move(e);
  o.notice = ray ? "Ray created." : "Construction line created.";
  return o;
}

Outcome circle_step(core::document::Document& doc, DrawState& s) {
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = false, .finish = true};
  const auto& p = s.draw_points;
  Vec2 c = p[0];
  double r = 0.0;
  if (s.circle_submode == 2) {
    const auto fit = viewport::input::circle_through_three_points(p[0], p[1], p[2]);
    if (!fit) return o;
    c = fit->centre, r = fit->radius;
  } else if (s.circle_submode == 3) {
    c = (p[0] + p[1]) * 0.5, r = dist(p[0], p[1]) / 2.0;
  } else {
    r = dist(p[0], p[1]);
  }
  if (!(r > kTiny)) return o;
  o.entity = std::make_unique<ent::Circle>(doc.next_entity_id(), c.x, c.y, r);
  o.notice = fmt::format("Circle created: center ({:.2f},{:.2f}), radius {:.2f}", c.x, c.y, r);
  return o;
}

Outcome arc_step(core::document::Document& doc, const DrawState& s) {
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = false, .finish = true};
  const auto& p = s.draw_points;
  std::optional<viewport::input::ArcFit> fit;
  if (s.arc_submode == 1 || s.arc_submode == 2) {
    // Centre first (1) or second (2); the arc runs counter-clockwise from start to the end direction.
    const Vec2 centre = s.arc_submode == 1 ? p[0] : p[1];
    const Vec2 st = s.arc_submode == 1 ? p[1] : p[0];
    const Vec2 en = p[2];
    const double r = dist(st, centre);
    if (r > kTiny) {
      fit = viewport::input::ArcFit{centre, r, std::atan2(st.y - centre.y, st.x - centre.x),
                                    std::atan2(en.y - centre.y, en.x - centre.x)};
    }
  } else if (s.arc_submode == 3) {
    // Start, end, centre: counter-clockwise from the start to the direction of the end.
    const Vec2 centre = p[2];
    const double r = dist(p[0], centre);
    if (r > kTiny) {
      fit = viewport::input::ArcFit{centre, r, std::atan2(p[0].y - centre.y, p[0].x - centre.x),
                                    std::atan2(p[1].y - centre.y, p[1].x - centre.x)};
    }
  } else {
    fit = viewport::input::arc_through_three_points(p[0], p[1], p[2]);
  }
  if (!fit) return o;
  o.entity = std::make_unique<ent::Arc>(doc.next_entity_id(), fit->centre.x, fit->centre.y, fit->radius, fit->start,
                                        fit->end);
  o.notice = "Arc created";
  return o;
}

Outcome rectangle_step(core::document::Document& doc, DrawState& s) {
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = false, .finish = true};
  const Vec2 a = s.draw_points[0];
  const Vec2 b = s.rect_size ? a + Vec2{s.rect_size->first, s.rect_size->second} : s.draw_points[1];
  const double r = s.rect_rotation;
  std::vector<Vec2> corners;
  if (std::abs(r) > 1e-6) {
    const double t = r * std::numbers::pi / 180.0;
    const Vec2 u{std::cos(t), std::sin(t)}, v{-std::sin(t), std::cos(t)};
    const Vec2 q = a + u * (b.x - a.x);
    corners = {a, q, q + v * (b.y - a.y), a + v * (b.y - a.y)};
    o.notice = fmt::format("Rotated rectangle at ({:.2f},{:.2f}), rotation {:.2f}\u00b0", a.x, a.y, r);
  } else {
    o.notice = fmt::format("Rectangle: ({:.2f},{:.2f}) to ({:.2f},{:.2f})", a.x, a.y, b.x, b.y);
    // The drawing model has no rectangle kind: a rectangle is a closed polyline, with the
    // rounded or cut corners and the line width the options asked for.
    const double w = std::max(s.rect_width, 0.0);
    std::vector<ent::PolylineVertex> v;
    if (s.rect_fillet > 0.0) {
      v = viewport::input::filleted_rectangle_vertices(a, b, s.rect_fillet, w);
    } else if (s.rect_chamfer1 > 0.0 || s.rect_chamfer2 > 0.0) {
      v = viewport::input::chamfered_rectangle_vertices(a, b, s.rect_chamfer1, s.rect_chamfer2, w);
    } else {
      v = viewport::input::wide_rectangle_vertices(a, b, w);
    }
    o.entity = std::make_unique<ent::Polyline>(doc.next_entity_id(), std::move(v), true);
  }
  if (!o.entity) o.entity = std::make_unique<ent::Polyline>(doc.next_entity_id(), plain_vertices(corners), true);
  s.rect_size.reset();
  s.rect_as_viewport = false;
  return o;
}

Outcome ellipse_step(core::document::Document& doc, const DrawState& s) {
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = false, .finish = true};
  const auto& p = s.draw_points;
  const Vec2 c = s.ellipse_submode == 1 ? p[0] : (p[0] + p[1]) * 0.5;
  const Vec2 major = p[1] - c;
  const double a = std::hypot(major.x, major.y), b = dist(c, p[2]);
  if (!(a > kTiny && b > kTiny)) return o;
  o.entity = std::make_unique<ent::Ellipse>(doc.next_entity_id(), c, major, b / a, 0.0, 2.0 * std::numbers::pi);
  o.notice = "Ellipse created";
  return o;
}

Outcome point_step(core::document::Document& doc, DrawState& s) {
  const Vec2 p = s.draw_points[0];
  Outcome o;
  o.entity = std::make_unique<ent::Point>(doc.next_entity_id(), p.x, p.y);
  o.notice = fmt::format("Point created: ({:.2f},{:.2f})", p.x, p.y);
  s.draw_points.clear();
  return o;
}

Outcome polygon_step(core::document::Document& doc, const DrawState& s) {
  Outcome o{.entity = nullptr, .notice = {}, .keep_last_point = false, .keep_first_point = false, .finish = true};
  const auto verts = viewport::input::polygon_vertices(s.polygon_kind, s.draw_points[0], s.draw_points[1],
                                                       s.polygon_sides);
  if (!verts || s.polygon_sides < 3) return o;
  o.entity = std::make_unique<ent::Polyline>(doc.next_entity_id(), plain_vertices(*verts), true);
  const std::string_view method = s.polygon_kind == 1 ? "circumscribed" : (s.polygon_kind == 2 ? "edge" : "inscribed");
  o.notice = fmt::format("Polygon created: {} sides ({})", s.polygon_sides, method);
  return o;
}

}  // namespace

void create_entity_from_draw_points(App& app) {
  DrawState& s = app.handlers.draw;
  if (s.mode == ViewportMode::DrawLine) {
    KIT_LOG_INFO(kLogTarget, "create_entity_from_draw_points: DrawLine with {} points", s.draw_points.size());
  }
  if (!has_enough_points(s)) return;
  if (ucs_from_draw_points(app)) return;
  std::unique_ptr<ent::Entity> copy;
  Outcome o;
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    switch (s.mode) {
      case ViewportMode::DrawLine: o = line_step(*doc, s); break;
      case ViewportMode::DrawXLine: case ViewportMode::DrawRay: o = xline_step(*doc, s); break;
      case ViewportMode::DrawCircle: o = circle_step(*doc, s); break;
      case ViewportMode::DrawArc: o = arc_step(*doc, s); break;
      case ViewportMode::DrawRectangle: o = rectangle_step(*doc, s); break;
      case ViewportMode::DrawEllipse: o = ellipse_step(*doc, s); break;
      case ViewportMode::DrawPoint: o = point_step(*doc, s); break;
      case ViewportMode::DrawPolygon:
        o = polygon_step(*doc, s);
        app.handlers.polygon_sides_given = false;
        break;
      default: return;
    }
    if (o.entity) {
      doc->apply_current_properties(o.entity->properties_mut());
      copy = o.entity->clone_box();
      if (s.mode == ViewportMode::DrawLine) s.line_segment_ids.push_back(o.entity->id());
      doc->add_entity(std::move(o.entity));
      // Recorded in the drawing the entity went into, whatever becomes active later.
      app.handlers.undo.of(*doc).record_add_entity(*copy, std::string(draw_mode_name(s.mode)));
    }
  }
  if (copy) {
    app.command_line.push_history(o.notice, command_line::HistoryKind::Notice);
    KIT_LOG_INFO(kLogTarget, "create_entity_from_draw_points: Created entity id={}", copy->id().value);
  }
  if (o.keep_last_point && !s.draw_points.empty()) s.draw_points = {s.draw_points.back()};
  if (o.keep_first_point && !s.draw_points.empty()) s.draw_points = {s.draw_points.front()};
  if (o.finish) {
    reset_draw_state(s);
    app.command_line.clear_active_command();
    restore_addselected_stash(app);
  }
}

}  // namespace orvo::ui::app::handlers
