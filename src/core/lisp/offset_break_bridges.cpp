// OFFSET and BREAK from LISP: one line, circle, arc (and for OFFSET a polyline), by entity name
// or the first member of a selection set.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;

kit::Vec2 unit(kit::Vec2 v) {
  const double len = std::hypot(v.x, v.y);
  return len < 1e-10 ? kit::Vec2{0, 0} : kit::Vec2{v.x / len, v.y / len};
}
kit::Vec2 left(kit::Vec2 v) { return {-v.y, v.x}; }

double radius_after(double r, double delta) {
  const double out = r + delta;
  return delta < 0 && out <= 0.001 ? 0.001 : out;
}

void finish(ent::Entity& e, const std::string& layer) {
  e.properties_mut() = ent::EntityProperties{};
  e.properties_mut().layer = layer;
  e.properties_mut().lineweight = -1.0f;
}

}  // namespace

// The parallel copy at signed distance `delta` (left of a line, outward for circles and arcs).
std::unique_ptr<ent::Entity> offset_entity(const ent::Entity& e, double delta, const std::string& layer,
                                           ent::EntityId id) {
  std::unique_ptr<ent::Entity> out;
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    const kit::Vec2 d = line->end - line->start;
    const double len = std::hypot(d.x, d.y);
    if (len < 1e-10) return nullptr;
    const kit::Vec2 n{-d.y / len, d.x / len};
    out = std::make_unique<ent::Line>(id, line->start.x + delta * n.x, line->start.y + delta * n.y,
                                      line->end.x + delta * n.x, line->end.y + delta * n.y);
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    out = std::make_unique<ent::Circle>(id, c->center.x, c->center.y, radius_after(c->radius, delta));
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    out = std::make_unique<ent::Arc>(id, a->center.x, a->center.y, radius_after(a->radius, delta), a->start_angle,
                                     a->end_angle);
  } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    const auto& v = pl->vertices;
    const std::size_t n = v.size();
    std::vector<ent::PolylineVertex> moved;
    moved.reserve(n);
    const auto at = [&](std::size_t i) { return kit::Vec2{v[i].x, v[i].y}; };
    for (std::size_t j = 0; j < n; ++j) {
      kit::Vec2 w{0, 0};
      if (j == 0) {
        w = left(n > 1 ? unit(at(1) - at(0)) : kit::Vec2{0, 0});
      } else {
        const kit::Vec2 a_dir = unit(at(j) - at(j - 1));
        kit::Vec2 b_dir{0, 0};
        if (j + 1 < n) b_dir = unit(at(j + 1) - at(j));
        else if (pl->closed) b_dir = unit(at(0) - at(n - 1));
        w = left(kit::Vec2{(a_dir.x + b_dir.x) / 2.0, (a_dir.y + b_dir.y) / 2.0});
      }
      kit::Vec2 p = at(j);
      const double len = std::hypot(w.x, w.y);
      if (len > 1e-10) p = p + kit::Vec2{delta * w.x / len, delta * w.y / len};
      moved.push_back(ent::PolylineVertex{p.x, p.y, 0.0, 0.0, 0.0});
    }
    out = std::make_unique<ent::Polyline>(id, std::move(moved), pl->closed);
  } else {
    return nullptr;
  }
  finish(*out, layer);
  return out;
}

kit::Vec2 nearest_point_on_entity(const ent::Entity& e, kit::Vec2 p) {
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    const kit::Vec2 d = line->end - line->start;
    const double dd = d.x * d.x + d.y * d.y;
    const double t = dd <= 1e-20 ? 0.0 : std::clamp(((p.x - line->start.x) * d.x + (p.y - line->start.y) * d.y) / dd, 0.0, 1.0);
    return {line->start.x + t * d.x, line->start.y + t * d.y};
  }
  const auto on_circle = [&](kit::Vec2 c, double r) -> kit::Vec2 {
    const double dist = std::hypot(p.x - c.x, p.y - c.y);
    if (dist <= 1e-10) return {c.x + r, c.y};
    return {c.x + (p.x - c.x) * r / dist, c.y + (p.y - c.y) * r / dist};
  };
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) return on_circle(c->center, c->radius);
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) return on_circle(a->center, a->radius);
  return p;
}

BridgeResult offset_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2) return failure("command OFFSET: need distance and entity");
  const std::string layer = doc.layers.current;
  bool through = false;
  double d = 0.0;
  if (args[0].is_number()) {
    d = args[0].number();
  } else if (args[0].tag() == Tag::Str) {
    const std::string word = kit::utf8::to_upper(args[0].as_str());
    if (word == "T" || word == "THROUGH") {
      through = true;
    } else {
      std::string_view text = args[0].as_str();
      if (!text.empty() && text.front() == '+') text.remove_prefix(1);
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return failure("command OFFSET: invalid distance");
    }
  } else {
    return failure("command OFFSET: invalid distance");
  }
  std::optional<kit::Vec2> side;
  if (through && args.size() == 2) return failure("command OFFSET T: need entity and through point");
  KIT_TRY_ASSIGN(const ent::EntityId id, entity_arg(args[1], "OFFSET"));
  if (through) {
    side = value_to_point(args[2]);
    if (!side) return failure("command OFFSET: invalid through point");
    const ent::Entity* source = doc.entity(id);
    if (!source) return failure("command OFFSET: entity not found");
    const kit::Vec2 near = nearest_point_on_entity(*source, *side);
    d = std::hypot(side->x - near.x, side->y - near.y);
  } else if (args.size() > 2) {
    side = value_to_point(args[2]);
  }
  const ent::Entity* source = doc.entity(id);
  if (!source) return failure("command OFFSET: entity not found");
  const std::unique_ptr<ent::Entity> copy = source->clone_box();
  double sign = 1.0;
  if (side) {
    const auto distance_to = [&](double delta) {
      auto trial = offset_entity(*copy, delta, layer, ent::EntityId{0});
      if (!trial) return std::numeric_limits<double>::infinity();
      const kit::Vec2 near = nearest_point_on_entity(*trial, *side);
      return std::hypot(side->x - near.x, side->y - near.y);
    };
    if (distance_to(d) > distance_to(-d)) sign = -1.0;
  }
  const ent::EntityId new_id = doc.next_entity_id();
  auto result = offset_entity(*copy, sign * d, layer, new_id);
  if (!result) return failure("command OFFSET: cannot offset this entity type");
  doc.add_entity(std::move(result));
  return Value::nil();
}

namespace {

void add_piece(document::Document& doc, std::unique_ptr<ent::Entity> e, const std::string& layer) {
  e->properties_mut().layer = layer;
  e->properties_mut().lineweight = -1.0f;
  doc.add_entity(std::move(e));
}

void break_arc(document::Document& doc, ent::EntityId id, const ent::Arc& arc, kit::Vec2 p1, kit::Vec2 p2,
               const std::string& layer) {
  const double s0 = arc.start_angle, s1 = arc.end_angle;
  const auto angle_of = [&](kit::Vec2 p) {
    double a = std::atan2(p.y - arc.center.y, p.x - arc.center.x);
    while (a < s0) a += kTwoPi;
    while (a > s0 + kTwoPi) a -= kTwoPi;
    return a;
  };
  const double b1 = angle_of(p1), b2 = angle_of(p2);
  const double lo = std::min(b1, b2), hi = std::max(b1, b2);
  doc.remove_entity(id);
  if (0.99 * std::abs(s1 - s0) < hi - lo) return;
  if (s0 + 0.01 < lo)
    add_piece(doc, std::make_unique<ent::Arc>(doc.next_entity_id(), arc.center.x, arc.center.y, arc.radius, s0, lo),
              layer);
  if (s1 - 0.01 > hi)
    add_piece(doc, std::make_unique<ent::Arc>(doc.next_entity_id(), arc.center.x, arc.center.y, arc.radius, hi, s1),
              layer);
}

void break_circle(document::Document& doc, ent::EntityId id, const ent::Circle& c, kit::Vec2 p1, kit::Vec2 p2,
                  const std::string& layer) {
  const double a1 = std::atan2(p1.y - c.center.y, p1.x - c.center.x);
  const double a2 = std::atan2(p2.y - c.center.y, p2.x - c.center.x);
  doc.remove_entity(id);
  add_piece(doc,
            std::make_unique<ent::Arc>(doc.next_entity_id(), c.center.x, c.center.y, c.radius, a2,
                                       a1 <= a2 ? a1 + kTwoPi : a1),
            layer);
}

}  // namespace

BridgeResult break_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty()) return failure("command BREAK: need entity and two points");
  KIT_TRY_ASSIGN(const ent::EntityId id, entity_arg(args[0], "BREAK"));
  if (args.size() < 3) return failure("command BREAK: need two break points");
  const auto points = collect_points(args.subspan(1));
  if (points.size() < 2) return failure("command BREAK: invalid break points");
  const kit::Vec2 p1 = points.front(), p2 = points.back();
  const ent::Entity* found = doc.entity(id);
  if (!found) return failure("command BREAK: entity not found");
  const std::unique_ptr<ent::Entity> source = found->clone_box();
  const std::string layer = source->properties().layer;
  if (const auto* line = ent::entity_cast<ent::Line>(*source)) {
    const kit::Vec2 e = line->end - line->start;
    const double ee = e.x * e.x + e.y * e.y;
    const auto param = [&](kit::Vec2 p) {
      return ee < 1e-20 ? 0.0 : ((p.x - line->start.x) * e.x + (p.y - line->start.y) * e.y) / ee;
    };
    const double t1 = param(p1), t2 = param(p2);
    const double lo = std::min(t1, t2), hi = std::max(t1, t2);
    doc.remove_entity(id);
    if (lo < 0.01 && hi > 0.99) return Value::nil();
    if (lo > 0.01)
      add_piece(doc,
                std::make_unique<ent::Line>(doc.next_entity_id(), line->start.x, line->start.y,
                                            line->start.x + lo * e.x, line->start.y + lo * e.y),
                layer);
    if (hi < 0.99)
      add_piece(doc,
                std::make_unique<ent::Line>(doc.next_entity_id(), line->start.x + hi * e.x, line->start.y + hi * e.y,
                                            line->end.x, line->end.y),
                layer);
    return Value::nil();
  }
  if (const auto* arc = ent::entity_cast<ent::Arc>(*source)) {
    break_arc(doc, id, *arc, p1, p2, layer);
    return Value::nil();
  }
  if (const auto* circle = ent::entity_cast<ent::Circle>(*source)) {
    break_circle(doc, id, *circle, p1, p2, layer);
    return Value::nil();
  }
  return failure("command BREAK: entity type not supported");
}

}  // namespace orvo::core::lisp
