// OrvoBridge's vlax-curve answers: exact formulas on lines, circles, arcs and polylines.

#include <orvo/core/lisp/orvo_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <wirra/interp/list.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::LispError;
using wirra::LispResult;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
Value point(double x, double y) { return wirra::list_from_values({Value::real(x), Value::real(y), Value::real(0.0)}); }
LispResult fail(std::string_view function, std::string_view what) {
  return tl::make_unexpected(LispError::msg(std::string(function) + ": " + std::string(what)));
}

struct Curve {
  const ent::Line* line = nullptr;
  const ent::Circle* circle = nullptr;
  const ent::Arc* arc = nullptr;
  const ent::Polyline* polyline = nullptr;
};

Curve curve_of(const ent::Entity& e) {
  return Curve{ent::entity_cast<ent::Line>(e), ent::entity_cast<ent::Circle>(e), ent::entity_cast<ent::Arc>(e),
               ent::entity_cast<ent::Polyline>(e)};
}

double line_param_at(const ent::Line& l, double x, double y) {
  const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
  const double dd = dx * dx + dy * dy;
  if (!(dd > 1e-20)) return 0.0;
  return clamp01(((x - l.start.x) * dx + (y - l.start.y) * dy) / dd);
}

double polyline_length(const ent::Polyline& p) {
  const auto& v = p.vertices;
  if (v.size() < 2) return 0.0;
  double total = 0.0;
  for (std::size_t i = 1; i < v.size(); ++i) total += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
  if (p.closed) total += std::hypot(v.front().x - v.back().x, v.front().y - v.back().y);
  return total;
}

}  // namespace

namespace {
// The curve view of a drawing entity, or "<function>: entity not found".
kit::Result<Curve, LispError> lookup(const document::Document& doc, std::uint64_t id, std::string_view function) {
  const ent::Entity* entity = (id >> 63) != 0 ? nullptr : doc.entity(ent::EntityId{id});
  if (!entity) return tl::make_unexpected(LispError::msg(std::string(function) + ": entity not found"));
  return curve_of(*entity);
}
}  // namespace

LispResult OrvoBridge::curve_start_param(std::uint64_t curve) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getStartParam"));
  if (c.line || c.circle || c.arc || c.polyline) return Value::real(0.0);
  return fail("vlax-curve-getStartParam", "not a curve");
}

LispResult OrvoBridge::curve_end_param(std::uint64_t curve) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getEndParam"));
  if (c.line) return Value::real(1.0);
  if (c.circle) return Value::real(kTwoPi);
  if (c.arc) return Value::real(c.arc->end_angle - c.arc->start_angle);
  if (c.polyline) {
    const std::size_t n = c.polyline->vertices.size();
    if (n < 2) return Value::real(0.0);
    return Value::real(static_cast<double>(n - 1) + (c.polyline->closed ? 1.0 : 0.0));
  }
  return fail("vlax-curve-getEndParam", "not a curve");
}

LispResult OrvoBridge::curve_point_at_param(std::uint64_t curve, double t) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getPointAtParam"));
  if (c.line) {
    const double s = clamp01(t);
    return point(c.line->start.x + s * (c.line->end.x - c.line->start.x),
                 c.line->start.y + s * (c.line->end.y - c.line->start.y));
  }
  if (c.circle) return point(c.circle->center.x + c.circle->radius * std::cos(t),
                             c.circle->center.y + c.circle->radius * std::sin(t));
  if (c.arc) {
    const double a = t + c.arc->start_angle;
    return point(c.arc->center.x + c.arc->radius * std::cos(a), c.arc->center.y + c.arc->radius * std::sin(a));
  }
  return fail("vlax-curve-getPointAtParam", "not supported for this entity");
}

LispResult OrvoBridge::curve_param_at_point(std::uint64_t curve, wirra::HostPoint p) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getParamAtPoint"));
  if (c.line) return Value::real(line_param_at(*c.line, p.x, p.y));
  if (c.circle) {
    double a = std::atan2(p.y - c.circle->center.y, p.x - c.circle->center.x);
    if (a < 0) a += kTwoPi;
    return Value::real(a);
  }
  return fail("vlax-curve-getParamAtPoint", "not supported");
}

LispResult OrvoBridge::curve_dist_at_param(std::uint64_t curve, double t) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getDistAtParam"));
  if (c.line) return Value::real(std::hypot(c.line->end.x - c.line->start.x, c.line->end.y - c.line->start.y) * clamp01(t));
  if (c.circle) return Value::real(std::abs(t) * c.circle->radius);
  if (c.arc) return Value::real(std::abs(t) * c.arc->radius);
  return fail("vlax-curve-getDistAtParam", "not supported");
}

LispResult OrvoBridge::curve_param_at_dist(std::uint64_t curve, double d) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getParamAtDist"));
  if (c.line) {
    const double len = std::hypot(c.line->end.x - c.line->start.x, c.line->end.y - c.line->start.y);
    return Value::real(len > 1e-20 ? clamp01(d / len) : 0.0);
  }
  if (c.circle) return Value::real(c.circle->radius > 1e-20 ? d / c.circle->radius : 0.0);
  return fail("vlax-curve-getParamAtDist", "not supported");
}

LispResult OrvoBridge::curve_length(std::uint64_t curve) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getLength"));
  if (c.line) return Value::real(std::hypot(c.line->end.x - c.line->start.x, c.line->end.y - c.line->start.y));
  if (c.circle) return Value::real(kTwoPi * c.circle->radius);
  if (c.arc) return Value::real(std::abs(c.arc->end_angle - c.arc->start_angle) * c.arc->radius);
  if (c.polyline) return Value::real(polyline_length(*c.polyline));
  return fail("vlax-curve-getLength", "not a curve");
}

LispResult OrvoBridge::curve_is_closed(std::uint64_t curve) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-isClosed"));
  if (c.line || c.arc) return Value::nil();
  if (c.circle) return Value::t();
  if (c.polyline) return Value::boolean(c.polyline->closed);
  return fail("vlax-curve-isClosed", "not a curve");
}

LispResult OrvoBridge::curve_is_periodic(std::uint64_t curve) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-isPeriodic"));
  (void)c;
  return Value::nil();
}

LispResult OrvoBridge::curve_closest_point_to(std::uint64_t curve, wirra::HostPoint p) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getClosestPointTo"));
  if (c.line) {
    const double s = line_param_at(*c.line, p.x, p.y);
    return point(c.line->start.x + s * (c.line->end.x - c.line->start.x),
                 c.line->start.y + s * (c.line->end.y - c.line->start.y));
  }
  if (c.circle) {
    const double dx = p.x - c.circle->center.x, dy = p.y - c.circle->center.y;
    const double d = std::hypot(dx, dy);
    if (d <= 1e-10) return point(c.circle->center.x + c.circle->radius, c.circle->center.y);
    return point(c.circle->center.x + c.circle->radius * dx / d, c.circle->center.y + c.circle->radius * dy / d);
  }
  return fail("vlax-curve-getClosestPointTo", "not supported");
}

LispResult OrvoBridge::curve_first_deriv(std::uint64_t curve, double t) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(const Curve c, lookup(*document_, curve, "vlax-curve-getFirstDeriv"));
  if (c.line) return point(c.line->end.x - c.line->start.x, c.line->end.y - c.line->start.y);
  if (c.circle) return point(-c.circle->radius * std::sin(t), c.circle->radius * std::cos(t));
  if (c.arc) {
    const double a = t + c.arc->start_angle;
    return point(-c.arc->radius * std::sin(a), c.arc->radius * std::cos(a));
  }
  return fail("vlax-curve-getFirstDeriv", "not supported");
}

}  // namespace orvo::core::lisp
