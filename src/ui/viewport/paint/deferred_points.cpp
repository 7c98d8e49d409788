#include <orvo/ui/viewport/paint/deferred_points.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/overloaded.hpp>

#include <cmath>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

double length_sq(Vec2 v) { return v.x * v.x + v.y * v.y; }

std::optional<SnapTarget> target_of(const ent::Entity& e) {
  if (const auto* l = ent::entity_cast<ent::Line>(e)) return snap_target::Line{l->start, l->end};
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) return snap_target::Circle{c->radius, c->center};
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) return snap_target::Circle{a->radius, a->center};
  return std::nullopt;
}

}  // namespace

Vec2 perpendicular_foot(const SnapTarget& target, Vec2 p, Vec2 m) {
  return std::visit(kit::overloaded{
                        [&](const snap_target::Line& l) {
                          const Vec2 v = l.b - l.a;
                          const double vv = length_sq(v);
                          if (vv <= 1e-12) return l.a;
                          const Vec2 d = p - l.a;
                          return l.a + v * ((d.x * v.x + d.y * v.y) / vv);
                        },
                        [&](const snap_target::Circle& c) {
                          const Vec2 d = p - c.centre;
                          const double len = std::sqrt(length_sq(d));
                          if (len <= 1e-12) {
                            const Vec2 q = m - c.centre;
                            const double ql = std::sqrt(length_sq(q));
                            return ql > 1e-12 ? c.centre + q * (c.radius / ql) : Vec2{c.centre.x + c.radius, c.centre.y};
                          }
                          const Vec2 u = d * (c.radius / len);
                          const Vec2 near = c.centre + u, far = c.centre - u;
                          return length_sq(near - m) > length_sq(far - m) ? far : near;
                        },
                    },
                    target);
}

std::optional<Vec2> tangent_point(Vec2 centre, double radius, Vec2 p, Vec2 m) {
  const Vec2 w = p - centre;
  const double g = std::sqrt(length_sq(w));
  if (radius + 1e-9 >= g) return std::nullopt;
  const double alpha = std::atan2(w.y, w.x), beta = std::acos(radius / g);
  const Vec2 t1 = centre + Vec2{radius * std::cos(alpha + beta), radius * std::sin(alpha + beta)};
  const Vec2 t2 = centre + Vec2{radius * std::cos(alpha - beta), radius * std::sin(alpha - beta)};
  return length_sq(t1 - m) <= length_sq(t2 - m) ? t1 : t2;
}

PreviewPoints substitute_deferred_first_point(const input::DrawState& s, Vec2 pointer,
                                              const core::document::Document* doc) {
  PreviewPoints out{s.draw_points, s.seq_points, s.pline_vertices};
  if (!s.deferred_snap || s.draw_points.size() != 1 || !doc) return out;
  const ent::Entity* e = doc->entity(s.deferred_snap->entity);
  if (!e) return out;
  const std::optional<SnapTarget> target = target_of(*e);
  if (!target) return out;
  const Vec2 pick = s.deferred_snap->click;
  std::optional<Vec2> point;
  if (s.deferred_snap->kind == snap::OsnapKind::Tangent) {
    if (const auto* c = std::get_if<snap_target::Circle>(&*target)) point = tangent_point(c->centre, c->radius, pointer, pick);
  } else {
    point = perpendicular_foot(*target, pointer, pick);
  }
  if (!point) return out;
  out.points = {*point};
  if (s.mode == input::ViewportMode::DrawPolyline && !out.polyline_vertices.empty()) {
    out.polyline_vertices[0].x = point->x;
    out.polyline_vertices[0].y = point->y;
  }
  if ((s.mode == input::ViewportMode::DrawLine || s.mode == input::ViewportMode::DrawMLine) && !out.line_points.empty()) {
    out.line_points[0] = *point;
  }
  return out;
}

}  // namespace orvo::ui::viewport::paint
