#include <orvo/ui/viewport/input/tangent_input.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>

#include <kit/log.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::viewport_impl::input_handler";
constexpr double kPi = std::numbers::pi;

double len(Vec2 v) { return std::hypot(v.x, v.y); }

double wrap(double a) {
  while (a > kPi) a -= 2.0 * kPi;
  while (a <= -kPi) a += 2.0 * kPi;
  return a;
}

std::optional<CircleShape> circle_of(const ent::Entity& e) {
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) return CircleShape{c->center, c->radius};
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) return CircleShape{a->center, a->radius};
  return std::nullopt;
}

// Both tangent points on the circle seen from `from`, or none from inside.
std::optional<std::pair<Vec2, Vec2>> tangent_points(CircleShape c, Vec2 from) {
  const double rho = len(from - c.centre);
  if (rho <= c.radius + 1e-9) return std::nullopt;
  const double phi = std::atan2(from.y - c.centre.y, from.x - c.centre.x), alpha = std::acos(c.radius / rho);
  const auto at = [&](double a) { return Vec2{c.centre.x + c.radius * std::cos(a), c.centre.y + c.radius * std::sin(a)}; };
  return std::pair{at(phi + alpha), at(phi - alpha)};
}

// The tangent point from `from` whose angle about the centre is nearest the region angle, or
// nearest the raw cursor without one.
std::optional<Vec2> tangent_point_on_curve(CircleShape c, Vec2 from, std::optional<double> region, Vec2 cursor_raw) {
  const auto pts = tangent_points(c, from);
  if (!pts) return std::nullopt;
  if (region) {
    const auto off = [&](Vec2 p) { return std::abs(wrap(std::atan2(p.y - c.centre.y, p.x - c.centre.x) - *region)); };
    return off(pts->second) < off(pts->first) ? pts->second : pts->first;
  }
  return len(pts->second - cursor_raw) < len(pts->first - cursor_raw) ? pts->second : pts->first;
}

std::optional<EntityId> create_line(core::document::Document* doc, Vec2 a, Vec2 b) {
  if (!doc) return std::nullopt;
  auto e = std::make_unique<ent::Line>(doc->next_entity_id(), a.x, a.y, b.x, b.y);
  doc->apply_current_properties(e->properties_mut());
  const EntityId id = e->id();
  doc->add_entity(std::move(e));
  return id;
}

void record_line_point(DrawState& s, Vec2 p) {
  if (s.seq_points.empty() || s.seq_points.back().x != p.x || s.seq_points.back().y != p.y) s.seq_points.push_back(p);
}

void clear_pick(DrawState& s) {
  s.tangent_pick = false;
  s.tan_entity_id.reset();
  s.tan_region_angle.reset();
}

// A line from the last collected point to t, collected as the sequence's next point.
void line_to(DrawState& s, Vec2 t, core::document::Document* doc, std::string_view what) {
  if (s.draw_points.empty()) return;
  const Vec2 prev = s.draw_points.back();
  if (auto id = create_line(doc, prev, t)) s.line_segment_ids.push_back(*id);
  record_line_point(s, t);
  KIT_LOG_INFO(kLogTarget, "{} ({:.2f}, {:.2f}) to tan_pt ({:.2f}, {:.2f})", what, prev.x, prev.y, t.x, t.y);
}

}  // namespace

std::optional<std::pair<Vec2, Vec2>> common_tangent(CircleShape first, CircleShape second, double a1, double a2) {
  const Vec2 t = second.centre - first.centre;
  const double d = len(t);
  if (d < 1e-4) return std::nullopt;
  const double b = std::atan2(t.y, t.x);
  struct Candidate {
    double q1, q2;
  };
  std::vector<Candidate> candidates;
  const double h = first.radius, v = second.radius;
  if (d > std::abs(h - v) + 1e-4) {
    const double s = std::asin(std::clamp((h - v) / d, -1.0, 1.0));
    candidates.push_back({b + kPi / 2 - s, b + kPi / 2 - s});
    candidates.push_back({b - kPi / 2 + s, b - kPi / 2 + s});
  }
  if (d > h + v + 1e-4) {
    const double s = std::asin(std::clamp((h + v) / d, -1.0, 1.0));
    candidates.push_back({b + kPi / 2 - s, b + kPi / 2 - s + kPi});
    candidates.push_back({b - kPi / 2 + s, b - kPi / 2 + s + kPi});
  }
  if (candidates.empty()) return std::nullopt;
  const Candidate* best = nullptr;
  double best_cost = 0.0;
  for (const Candidate& c : candidates) {
    const double cost = std::abs(wrap(c.q1 - a1)) + std::abs(wrap(c.q2 - a2));
    if (!best || cost < best_cost) {
      best = &c;
      best_cost = cost;
    }
  }
  return std::pair{Vec2{first.centre.x + h * std::cos(best->q1), first.centre.y + h * std::sin(best->q1)},
                   Vec2{second.centre.x + v * std::cos(best->q2), second.centre.y + v * std::sin(best->q2)}};
}

std::optional<EntityId> nearest_curve(const core::document::Document& doc, Vec2 q, double tol) {
  std::vector<EntityId> ids;
  for (const auto& [id, e] : doc.entities()) ids.push_back(id);
  std::sort(ids.begin(), ids.end());  // a stable visiting order
  std::optional<EntityId> best;
  double best_d = 0.0;
  for (EntityId id : ids) {
    const ent::Entity& e = *doc.entity(id);
    double d = 0.0;
    if (const auto* l = ent::entity_cast<ent::Line>(e)) {
      const Vec2 dir = l->end - l->start;
      const double l2 = dir.x * dir.x + dir.y * dir.y;
      const double t = l2 < 1e-12 ? 0.0 : std::clamp(((q - l->start).x * dir.x + (q - l->start).y * dir.y) / l2, 0.0, 1.0);
      d = len(q - (l->start + dir * t));
    } else if (const auto c = circle_of(e)) {
      d = std::abs(len(q - c->centre) - c->radius);
    } else {
      continue;
    }
    if (d <= tol && (!best || d < best_d)) {
      best = id;
      best_d = d;
    }
  }
  return best;
}

std::optional<Vec2> tangent_point_from_point(CircleShape c, Vec2 from, Vec2 reference) {
  const auto pts = tangent_points(c, from);
  if (!pts) return std::nullopt;
  return len(pts->second - reference) < len(pts->first - reference) ? pts->second : pts->first;
}

StepResult tangent_override_step(DrawState& s, Vec2 click, std::optional<EntityId> snapped, Vec2 cursor_raw,
                                 float zoom, ViewportFrameOutput& out, core::document::Document* doc) {
  std::optional<EntityId> target = snapped;
  if (!target && doc) {
    std::vector<EntityId> ids;
    for (const auto& [id, e] : doc->entities()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    for (EntityId id : ids) {
      const auto c = circle_of(*doc->entity(id));
      if (c && std::abs(len(click - c->centre) - c->radius) < 10.0 / zoom) {
        target = id;
        break;
      }
    }
  }
  KIT_LOG_INFO(kLogTarget, "TAN snap_override active, tan_entity_id={}, clicked_entity={}",
               target ? std::to_string(target->value) : "None", snapped ? std::to_string(snapped->value) : "None");
  if (!target) {
    KIT_LOG_WARN(kLogTarget, "TAN: No circle/arc found at click position, snap_override cleared");
    s.snap_override = snap::kNoOverride;
    return StepResult::Continue;
  }
  const ent::Entity* e = doc ? doc->entity(*target) : nullptr;
  if (!e) {
    KIT_LOG_WARN(kLogTarget, "TAN: Entity {} not found in document", target->value);
    s.snap_override = snap::kNoOverride;
    return StepResult::Continue;
  }
  const std::optional<CircleShape> circle = circle_of(*e);
  if (!circle) {
    KIT_LOG_WARN(kLogTarget, "TAN: Entity {} is not a circle or arc", target->value);
    s.snap_override = snap::kNoOverride;
    return StepResult::Continue;
  }
  const double region = std::atan2(click.y - circle->centre.y, click.x - circle->centre.x);
  if (s.tangent_pick && s.tan_entity_id) {
    if (const ent::Entity* first_e = doc->entity(*s.tan_entity_id)) {
      if (const auto first = circle_of(*first_e)) {
        if (auto tan = common_tangent(*first, *circle, s.tan_region_angle.value_or(0.0), region)) {
          clear_pick(s);
          s.snap_override = snap::kNoOverride;
          const auto [t1, t2] = *tan;
          if (!s.draw_points.empty()) {
            if (auto id = create_line(doc, s.draw_points.back(), t1)) s.line_segment_ids.push_back(*id);
            record_line_point(s, t1);
          }
          if (auto id = create_line(doc, t1, t2)) s.line_segment_ids.push_back(*id);
          record_line_point(s, t2);
          KIT_LOG_INFO(kLogTarget, "TAN-TAN: Created tangent line from ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})", t1.x,
                       t1.y, t2.x, t2.y);
          s.draw_points = {t2};
          return StepResult::Completed;
        }
      }
    }
  }
  if (!s.draw_points.empty() && s.mode == ViewportMode::DrawLine) {
    if (auto t = tangent_point_on_curve(*circle, s.draw_points.back(), region, cursor_raw)) {
      s.snap_override = snap::kNoOverride;
      line_to(s, *t, doc, "TAN: Created line from prev");
      s.draw_points = {*t};
      out.last_point = *t;
      return StepResult::Completed;
    }
  }
  s.tangent_pick = true;
  s.tan_entity_id = target;
  s.tan_region_angle = region;
  s.snap_override = snap::kNoOverride;
  KIT_LOG_INFO(kLogTarget, "TAN: Selected entity {} for deferred tangent (no previous point), region angle={:.2f} rad",
               target->value, region);
  return StepResult::Completed;
}

StepResult deferred_tangent_step(DrawState& s, Vec2 click, Vec2 cursor_raw, ViewportFrameOutput& out,
                                 core::document::Document* doc) {
  if (!s.tan_entity_id) return StepResult::Continue;
  const ent::Entity* e = doc ? doc->entity(*s.tan_entity_id) : nullptr;
  const std::optional<CircleShape> circle = e ? circle_of(*e) : std::nullopt;
  std::optional<Vec2> t;
  if (circle) t = tangent_point_on_curve(*circle, click, s.tan_region_angle, cursor_raw);
  if (!t) {
    if (e) KIT_LOG_WARN(kLogTarget, "TAN: Could not calculate tangent to ({:.2f}, {:.2f}), using direct point", click.x, click.y);
    clear_pick(s);
    return StepResult::Continue;
  }
  clear_pick(s);
  KIT_LOG_INFO(kLogTarget, "TAN: Tangent point calculated at ({:.2f}, {:.2f})", t->x, t->y);
  if (s.mode == ViewportMode::DrawLine) {
    line_to(s, *t, doc, "TAN: Created line from prev");
    s.draw_points = {*t};
  } else {
    s.draw_points.push_back(*t);
  }
  out.last_point = *t;
  return StepResult::Completed;
}

void capture_deferred_snap(DrawState& s, Vec2 p, float zoom, ViewportFrameOutput& out,
                           const core::document::Document* doc) {
  const auto on = [&](snap::OsnapKind k) {
    const auto it = s.running_osnaps.find(k);
    return it != s.running_osnaps.end() && it->second;
  };
  const bool perp = on(snap::OsnapKind::Perpendicular), tan = on(snap::OsnapKind::Tangent);
  if ((!perp && !tan) || !doc) return;
  const std::optional<EntityId> id = nearest_curve(*doc, p, 10.0 / zoom);
  if (!id) return;
  if (perp) {
    s.deferred_snap = DrawState::DeferredSnap{snap::OsnapKind::Perpendicular, *id, p};
    out.message = "Deferred Perpendicular";
  } else if (circle_of(*doc->entity(*id))) {
    s.deferred_snap = DrawState::DeferredSnap{snap::OsnapKind::Tangent, *id, p};
    out.message = "Deferred Tangent";
  }
}

void resolve_deferred_snap(DrawState& s, const DrawState::DeferredSnap& armed, ViewportFrameOutput& out,
                           const core::document::Document* doc) {
  if (!doc || s.draw_points.size() < 2) return;
  const ent::Entity* e = doc->entity(armed.entity);
  if (!e) return;
  const Vec2 n = s.draw_points.back();
  std::optional<Vec2> x;
  if (armed.kind == snap::OsnapKind::Perpendicular) {
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      const Vec2 d = l->end - l->start;
      const double l2 = d.x * d.x + d.y * d.y;
      x = l2 < 1e-12 ? l->start : l->start + d * (((n - l->start).x * d.x + (n - l->start).y * d.y) / l2);
    } else if (const auto c = circle_of(*e)) {
      const double rho = len(n - c->centre);
      if (rho < 1e-12) return;
      const Vec2 u = (n - c->centre) * (1.0 / rho);
      const Vec2 near = c->centre + u * c->radius, far = c->centre - u * c->radius;
      x = len(far - armed.click) < len(near - armed.click) ? far : near;
    } else {
      return;
    }
  } else {
    const auto c = circle_of(*e);
    if (!c) return;
    x = tangent_point_from_point(*c, n, armed.click);
    if (!x) {
      out.message = "Deferred Tangent: no tangent from that point";
      return;
    }
  }
  s.draw_points[0] = *x;
  if ((s.mode == ViewportMode::DrawLine || s.mode == ViewportMode::DrawMLine) && !s.seq_points.empty()) {
    s.seq_points[0] = *x;
  }
  if (s.mode == ViewportMode::DrawPolyline && !s.pline_vertices.empty()) {
    s.pline_vertices[0].x = x->x;
    s.pline_vertices[0].y = x->y;
  }
}

void cancel_tangent_pick(DrawState& s) {
  clear_pick(s);
  KIT_LOG_INFO(kLogTarget, "TAN: Cancelled deferred tangent mode");
}

}  // namespace orvo::ui::viewport::input
