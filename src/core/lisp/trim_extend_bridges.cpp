// TRIM and EXTEND from LISP: lines and arcs against cutting (or boundary) lines and arcs, one pick
// point at a time. A pick that finds nothing to do is passed over; the result is always nil.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/lisp/selection_filter.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;

struct ArcShape {
  kit::Vec2 c;
  double r = 0.0, start = 0.0, end = 0.0;
};

double norm_angle(double a) {
  double m = std::fmod(a, kTwoPi);
  if (m < 0) m += kTwoPi;
  return m;
}

bool full_circle(const ArcShape& a) { return std::abs(norm_angle(a.start) - norm_angle(a.end)) < 1e-10; }

bool angle_on_arc(double theta, const ArcShape& a) {
  const double s = norm_angle(a.start), e = norm_angle(a.end), t = norm_angle(theta);
  if (s <= e) return s - 1e-8 <= t && t <= e + 1e-8;
  return t >= s - 1e-8 || t <= e + 1e-8;
}

double cross(kit::Vec2 a, kit::Vec2 b) { return a.x * b.y - a.y * b.x; }
double dot(kit::Vec2 a, kit::Vec2 b) { return a.x * b.x + a.y * b.y; }

ArcShape shape_of(const ent::Arc& a) { return {a.center, a.radius, a.start_angle, a.end_angle}; }

std::vector<double> line_arc_params(kit::Vec2 a, kit::Vec2 b, const ArcShape& arc) {
  const kit::Vec2 d = b - a;
  const double h = dot(d, d);
  if (h < 1e-20) return {};
  const kit::Vec2 f = a - arc.c;
  const double k = 2.0 * dot(d, f);
  const double disc = k * k - 4.0 * h * (dot(f, f) - arc.r * arc.r);
  if (disc < 0) return {};
  const double s1 = (-k - std::sqrt(disc)) / (2.0 * h), s2 = (-k + std::sqrt(disc)) / (2.0 * h);
  if (full_circle(arc)) return {s1, s2};
  std::vector<double> out;
  for (double s : {s1, s2}) {
    const kit::Vec2 p{a.x + s * d.x, a.y + s * d.y};
    if (angle_on_arc(std::atan2(p.y - arc.c.y, p.x - arc.c.x), arc)) out.push_back(s);
  }
  return out;
}

std::vector<double> arc_arc_angles(const ArcShape& a1, const ArcShape& a2) {
  const kit::Vec2 delta = a2.c - a1.c;
  const double dist = std::hypot(delta.x, delta.y);
  if (dist < 1e-10 || dist > a1.r + a2.r + 1e-8 || dist < std::abs(a1.r - a2.r) - 1e-8) return {};
  const double a = (dist * dist + a1.r * a1.r - a2.r * a2.r) / (2.0 * dist);
  const double h2 = a1.r * a1.r - a * a;
  if (h2 < 0) return {};
  const double h = std::sqrt(h2);
  const kit::Vec2 f{a1.c.x + delta.x * a / dist, a1.c.y + delta.y * a / dist};
  const kit::Vec2 q1{f.x + delta.y * h / dist, f.y - delta.x * h / dist};
  const kit::Vec2 q2{f.x - delta.y * h / dist, f.y + delta.x * h / dist};
  std::vector<double> out;
  for (kit::Vec2 q : {q1, q2}) {
    const bool on1 = full_circle(a1) || angle_on_arc(std::atan2(q.y - a1.c.y, q.x - a1.c.x), a1);
    const bool on2 = full_circle(a2) || angle_on_arc(std::atan2(q.y - a2.c.y, q.x - a2.c.x), a2);
    if (on1 && on2) out.push_back(std::atan2(q.y - a1.c.y, q.x - a1.c.x));
  }
  return out;
}

double distance_to(const ent::Entity& e, kit::Vec2 p) {
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    const kit::Vec2 d = l->end - l->start;
    const double dd = dot(d, d);
    if (dd < 1e-20) return std::hypot(p.x - l->start.x, p.y - l->start.y);
    const double t = std::clamp(dot(p - l->start, d) / dd, 0.0, 1.0);
    return std::hypot(p.x - (l->start.x + t * d.x), p.y - (l->start.y + t * d.y));
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double big_p = std::hypot(p.x - a->center.x, p.y - a->center.y);
    if (big_p < 1e-10) return a->radius;
    const ArcShape s = shape_of(*a);
    if (full_circle(s) || angle_on_arc(std::atan2(p.y - a->center.y, p.x - a->center.x), s))
      return std::abs(big_p - a->radius);
    const auto end_distance = [&](double ang) {
      return std::hypot(p.x - (a->center.x + a->radius * std::cos(ang)), p.y - (a->center.y + a->radius * std::sin(ang)));
    };
    return std::min(end_distance(a->start_angle), end_distance(a->end_angle));
  }
  const auto b = e.bounds();
  return std::hypot(p.x - (b.min.x + b.max.x) / 2.0, p.y - (b.min.y + b.max.y) / 2.0);
}

std::optional<ent::EntityId> nearest_entity_excluding(const document::Document& doc, kit::Vec2 p,
                                                      const std::vector<ent::EntityId>& excluded) {
  std::optional<ent::EntityId> best;
  double best_d = std::numeric_limits<double>::max();
  for (const auto& [id, e] : doc.entities()) {
    if (std::find(excluded.begin(), excluded.end(), id) != excluded.end()) continue;
    const double d = distance_to(*e, p);
    if (d < best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

struct Parsed {
  std::vector<ent::EntityId> edges;
  std::vector<kit::Vec2> picks;
  bool separated = false;
};

Parsed parse(BridgeArgs args) {
  Parsed out;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const Value& v = args[i];
    if (v.tag() == Tag::Str && v.as_str().empty()) {
      out.separated = true;
      ++i;
      break;
    }
    if (v.tag() == Tag::Ename) out.edges.push_back(ent::EntityId{v.as_ename()});
  }
  for (; i < args.size(); ++i) {
    const Value& v = args[i];
    if (v.tag() == Tag::Str && v.as_str().empty()) break;
    if (auto p = ssget_point(v)) out.picks.push_back(kit::Vec2{p->x, p->y});
  }
  return out;
}

// Calls `fn` with each cutting edge that still exists and is not the picked entity.
template <class F>
void for_each_edge(const document::Document& doc, const std::vector<ent::EntityId>& edges, ent::EntityId picked, F&& fn) {
  for (const ent::EntityId id : edges) {
    if (id == picked) continue;
    if (const ent::Entity* e = doc.entity(id)) fn(*e);
  }
}

void add_piece(document::Document& doc, std::unique_ptr<ent::Entity> piece, const ent::EntityProperties& props) {
  piece->properties_mut() = props;
  doc.add_entity(std::move(piece));
}

void trim_line(document::Document& doc, ent::EntityId id, const ent::Line line, kit::Vec2 pick,
               const std::vector<ent::EntityId>& edges) {
  const kit::Vec2 d = line.end - line.start;
  const double dd = dot(d, d);
  if (dd < 1e-12) return;
  const double tp = dot(pick - line.start, d) / dd;
  std::vector<double> cuts;
  for_each_edge(doc, edges, id, [&](const ent::Entity& edge) {
    if (const auto* l = ent::entity_cast<ent::Line>(edge)) {
      const kit::Vec2 e = l->end - l->start;
      const double den = cross(d, e);
      if (std::abs(den) < 1e-12) return;
      const kit::Vec2 w = l->start - line.start;
      double t = cross(w, e) / den;
      const double u = cross(w, d) / den;
      if (t < -1e-8 || t > 1.00000001 || u < -1e-8 || u > 1.00000001) return;
      t = std::clamp(t, 0.0, 1.0);
      if (t > 1e-8 && t < 0.99999999) cuts.push_back(t);
    } else if (const auto* a = ent::entity_cast<ent::Arc>(edge)) {
      for (double t : line_arc_params(line.start, line.end, shape_of(*a)))
        if (t > 1e-8 && t < 0.99999999) cuts.push_back(t);
    }
  });
  if (cuts.empty()) return;
  std::sort(cuts.begin(), cuts.end());
  double before = 0.0, after = 1.0;
  for (double c : cuts) {
    if (c < tp) before = c;
    if (c > tp) {
      after = c;
      break;
    }
  }
  const auto at = [&](double t) { return kit::Vec2{line.start.x + t * d.x, line.start.y + t * d.y}; };
  const bool keep_start = before > 1e-8, keep_end = after < 0.99999999;
  if (!keep_start && !keep_end) {
    doc.remove_entity(id);
    return;
  }
  auto* target = ent::entity_cast<ent::Line>(*doc.entity_mut(id));
  const ent::EntityProperties props = target->properties();
  if (keep_start) {
    target->end = at(before);
    if (keep_end) {
      const kit::Vec2 from = at(after);
      add_piece(doc, std::make_unique<ent::Line>(doc.next_entity_id(), from.x, from.y, line.end.x, line.end.y), props);
    }
  } else {
    target->start = at(after);
  }
}

double span_of(const ArcShape& a) {
  double span = a.end - a.start;
  while (span <= 0) span += kTwoPi;
  return span;
}

void trim_arc(document::Document& doc, ent::EntityId id, const ent::Arc arc, kit::Vec2 pick,
              const std::vector<ent::EntityId>& edges) {
  const ArcShape s = shape_of(arc);
  const double span = span_of(s);
  const double pick_rel = norm_angle(std::atan2(pick.y - arc.center.y, pick.x - arc.center.x) - arc.start_angle);
  std::vector<double> cuts;
  for_each_edge(doc, edges, id, [&](const ent::Entity& edge) {
    if (const auto* l = ent::entity_cast<ent::Line>(edge)) {
      const kit::Vec2 e = l->end - l->start;
      for (double t : line_arc_params(l->start, l->end, s))
        if (t >= -1e-8 && t <= 1.00000001)
          cuts.push_back(std::atan2(l->start.y + t * e.y - arc.center.y, l->start.x + t * e.x - arc.center.x));
    } else if (const auto* a = ent::entity_cast<ent::Arc>(edge)) {
      for (double ang : arc_arc_angles(s, shape_of(*a))) cuts.push_back(ang);
    }
  });
  if (cuts.empty()) return;
  struct Cut {
    double relative, absolute;
  };
  std::vector<Cut> sorted;
  for (double c : cuts) sorted.push_back({norm_angle(c - arc.start_angle), c});
  std::sort(sorted.begin(), sorted.end(), [](const Cut& a, const Cut& b) { return a.relative < b.relative; });
  Cut before{0.0, arc.start_angle}, after{span, arc.end_angle};
  for (const Cut& c : sorted) {
    if (c.relative < pick_rel) before = c;
    if (c.relative > pick_rel) {
      after = c;
      break;
    }
  }
  const bool keep_start = before.relative > 1e-8, keep_end = after.relative < span - 1e-8;
  if (!keep_start && !keep_end) {
    doc.remove_entity(id);
    return;
  }
  auto* target = ent::entity_cast<ent::Arc>(*doc.entity_mut(id));
  const ent::EntityProperties props = target->properties();
  if (keep_start) {
    target->end_angle = before.absolute;
    if (keep_end)
      add_piece(doc,
                std::make_unique<ent::Arc>(doc.next_entity_id(), arc.center.x, arc.center.y, arc.radius, after.absolute,
                                           arc.end_angle),
                props);
  } else {
    target->start_angle = after.absolute;
  }
}

void extend_line(document::Document& doc, ent::EntityId id, const ent::Line line, kit::Vec2 pick,
                 const std::vector<ent::EntityId>& edges) {
  const kit::Vec2 d = line.end - line.start;
  const double dd = dot(d, d);
  if (dd < 1e-12) return;
  std::vector<double> candidates;
  for_each_edge(doc, edges, id, [&](const ent::Entity& edge) {
    if (const auto* l = ent::entity_cast<ent::Line>(edge)) {
      const kit::Vec2 e = l->end - l->start;
      const double den = cross(d, e);
      if (std::abs(den) < 1e-12) return;
      const kit::Vec2 w = l->start - line.start;
      const double u = cross(w, d) / den;
      if (u >= -1e-8 && u <= 1.00000001) candidates.push_back(cross(w, e) / den);
    } else if (const auto* a = ent::entity_cast<ent::Arc>(edge)) {
      for (double t : line_arc_params(line.start, line.end, shape_of(*a))) candidates.push_back(t);
    }
  });
  const double tp = dot(pick - line.start, d) / dd;
  std::optional<double> chosen;
  for (double t : candidates) {
    if (tp < 0.5) {
      if (t < -1e-8 && (!chosen || t > *chosen)) chosen = t;
    } else if (t > 1.00000001 && (!chosen || t < *chosen)) {
      chosen = t;
    }
  }
  if (!chosen) return;
  auto* target = ent::entity_cast<ent::Line>(*doc.entity_mut(id));
  const kit::Vec2 p{line.start.x + *chosen * d.x, line.start.y + *chosen * d.y};
  if (tp < 0.5) target->start = p;
  else target->end = p;
}

void extend_arc(document::Document& doc, ent::EntityId id, const ent::Arc arc, kit::Vec2 pick,
                const std::vector<ent::EntityId>& edges) {
  const ArcShape s = shape_of(arc);
  const double span = span_of(s);
  const double threshold = span + 1e-8;
  double pick_rel = std::atan2(pick.y - arc.center.y, pick.x - arc.center.x) - arc.start_angle;
  while (pick_rel < 0) pick_rel += kTwoPi;
  const ArcShape circle{arc.center, arc.radius, 0.0, kTwoPi};
  std::vector<double> angles;
  for_each_edge(doc, edges, id, [&](const ent::Entity& edge) {
    if (const auto* l = ent::entity_cast<ent::Line>(edge)) {
      const kit::Vec2 e = l->end - l->start;
      for (double t : line_arc_params(l->start, l->end, circle))
        if (t >= -1e-8 && t <= 1.00000001)
          angles.push_back(std::atan2(l->start.y + t * e.y - arc.center.y, l->start.x + t * e.x - arc.center.x));
    } else if (const auto* a = ent::entity_cast<ent::Arc>(edge)) {
      for (double ang : arc_arc_angles(circle, shape_of(*a))) angles.push_back(ang);
    }
  });
  std::optional<std::pair<double, double>> best;  // (relative, absolute)
  const bool move_start = pick_rel < span / 2.0;
  for (double ang : angles) {
    const double rel = norm_angle(ang - arc.start_angle);
    if (rel <= threshold) continue;
    if (!best || (move_start ? rel > best->first : rel < best->first)) best = std::pair{rel, ang};
  }
  if (!best) return;
  auto* target = ent::entity_cast<ent::Arc>(*doc.entity_mut(id));
  if (move_start) target->start_angle = best->second;
  else target->end_angle = best->second;
}

BridgeResult trim_or_extend(document::Document& doc, BridgeArgs args, bool extend) {
  const Parsed parsed = parse(args);
  if (!parsed.separated) return Value::nil();
  for (const kit::Vec2 pick : parsed.picks) {
    const auto id = nearest_entity_excluding(doc, pick, parsed.edges);
    if (!id) continue;
    const ent::Entity* e = doc.entity(*id);
    if (const auto* line = ent::entity_cast<ent::Line>(*e)) {
      if (extend) extend_line(doc, *id, *line, pick, parsed.edges);
      else trim_line(doc, *id, *line, pick, parsed.edges);
    } else if (const auto* arc = ent::entity_cast<ent::Arc>(*e)) {
      if (extend) extend_arc(doc, *id, *arc, pick, parsed.edges);
      else trim_arc(doc, *id, *arc, pick, parsed.edges);
    }
  }
  return Value::nil();
}

}  // namespace

BridgeResult trim_command(document::Document& doc, BridgeArgs args) { return trim_or_extend(doc, args, false); }
BridgeResult extend_command(document::Document& doc, BridgeArgs args) { return trim_or_extend(doc, args, true); }

}  // namespace orvo::core::lisp
