// DIVIDE, MEASURE and LENGTHEN from LISP: points along one line, circle, arc or polyline (chords
// between polyline vertices), and a line or arc made longer or shorter at its end.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <wirra/interp/printer.hpp>

#include <kit/text/utf8.hpp>

#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;
constexpr std::uint64_t kMaxPieces = 32767;

double arc_sweep(const ent::Arc& a) {
  double sweep = std::fmod(a.end_angle - a.start_angle, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  return sweep;
}

double chord_length(const ent::Polyline& p, bool with_closing) {
  const auto& v = p.vertices;
  double total = 0.0;
  for (std::size_t i = 1; i < v.size(); ++i) total += std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
  if (with_closing && p.closed && v.size() >= 2) total += std::hypot(v.front().x - v.back().x, v.front().y - v.back().y);
  return total;
}

std::optional<kit::Vec2> polyline_point_at_length(const ent::Polyline& p, double distance) {
  const auto& v = p.vertices;
  if (v.size() < 2) return std::nullopt;
  const std::size_t segments = p.closed ? v.size() : v.size() - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    if (len < 1e-10) continue;
    if (distance <= len) return kit::Vec2{a.x + distance / len * (b.x - a.x), a.y + distance / len * (b.y - a.y)};
    distance -= len;
  }
  return std::nullopt;
}

void add_points(document::Document& doc, const std::vector<kit::Vec2>& positions) {
  for (const kit::Vec2 p : positions) {
    auto point = std::make_unique<ent::Point>(doc.next_entity_id(), p.x, p.y);
    point->properties_mut().layer = doc.layers.current;
    point->properties_mut().lineweight = -1.0f;
    doc.add_entity(std::move(point));
  }
}

std::uint64_t whole_count(double n) {
  n = std::max(2.0, n);
  if (n >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::trunc(n));
}

}  // namespace

BridgeResult divide_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2) return failure("command DIVIDE: need entity and segment count");
  KIT_TRY_ASSIGN(const ent::EntityId id, entity_arg(args[0], "DIVIDE"));
  if (!args[1].is_number()) return failure("command DIVIDE: invalid count");
  const std::uint64_t n = std::isnan(args[1].number()) ? 2 : whole_count(args[1].number());
  if (n > kMaxPieces)
    return failure("command DIVIDE: " + std::to_string(n) + " segments is beyond the limit of " +
                   std::to_string(kMaxPieces));
  const ent::Entity* found = doc.entity(id);
  if (!found) return failure("command DIVIDE: entity not found");
  const std::unique_ptr<ent::Entity> e = found->clone_box();
  const double nd = static_cast<double>(n);
  std::vector<kit::Vec2> positions;
  for (std::uint64_t k = 1; k < n; ++k) {
    const double f = static_cast<double>(k) / nd;
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      positions.push_back({l->start.x + f * (l->end.x - l->start.x), l->start.y + f * (l->end.y - l->start.y)});
    } else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) {
      const double a = f * kTwoPi;
      positions.push_back({c->center.x + c->radius * std::cos(a), c->center.y + c->radius * std::sin(a)});
    } else if (const auto* arc = ent::entity_cast<ent::Arc>(*e)) {
      const double a = arc->start_angle + f * arc_sweep(*arc);
      positions.push_back({arc->center.x + arc->radius * std::cos(a), arc->center.y + arc->radius * std::sin(a)});
    } else if (const auto* pl = ent::entity_cast<ent::Polyline>(*e)) {
      const double total = chord_length(*pl, true);
      if (pl->vertices.size() < 2 || total < 1e-10) break;
      if (auto p = polyline_point_at_length(*pl, static_cast<double>(k) * total / nd)) positions.push_back(*p);
    } else {
      break;
    }
  }
  add_points(doc, positions);
  return Value::nil();
}

BridgeResult measure_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2) return failure("command MEASURE: need entity and segment length");
  KIT_TRY_ASSIGN(const ent::EntityId id, entity_arg(args[0], "MEASURE"));
  if (!args[1].is_number()) return failure("command MEASURE: invalid segment length");
  const double step = args[1].number();
  if (!(step > 0.0)) return failure("command MEASURE: segment length must be positive");
  const ent::Entity* found = doc.entity(id);
  if (!found) return failure("command MEASURE: entity not found");
  const std::unique_ptr<ent::Entity> e = found->clone_box();
  std::optional<double> curve_length;
  if (const auto* l = ent::entity_cast<ent::Line>(*e)) curve_length = std::hypot(l->end.x - l->start.x, l->end.y - l->start.y);
  else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) curve_length = kTwoPi * c->radius;
  else if (const auto* a = ent::entity_cast<ent::Arc>(*e)) curve_length = arc_sweep(*a) * a->radius;
  else if (const auto* p = ent::entity_cast<ent::Polyline>(*e)) curve_length = chord_length(*p, false);
  if (curve_length && *curve_length / step > static_cast<double>(kMaxPieces))
    return failure("command MEASURE: a segment length of " + wirra::shortest_real_text(step) +
                   " would mark this entity into more than " + std::to_string(kMaxPieces) + " pieces");
  std::vector<kit::Vec2> positions;
  if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
    const double len = std::hypot(l->end.x - l->start.x, l->end.y - l->start.y);
    if (len >= 1e-10 && step < len - 1e-10) {
      const kit::Vec2 dir{(l->end.x - l->start.x) / len, (l->end.y - l->start.y) / len};
      for (double k = 1, s = step; s < len - 1e-10; s = ++k * step)
        positions.push_back({l->start.x + s * dir.x, l->start.y + s * dir.y});
    }
  } else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) {
    const auto m = static_cast<std::uint64_t>(std::trunc(kTwoPi * c->radius / step));
    for (std::uint64_t k = 1; k <= m; ++k) {
      const double a = static_cast<double>(k) * step / c->radius;
      positions.push_back({c->center.x + c->radius * std::cos(a), c->center.y + c->radius * std::sin(a)});
    }
  } else if (const auto* a = ent::entity_cast<ent::Arc>(*e)) {
    const double limit = arc_sweep(*a) * a->radius - 1e-10;
    if (step < limit)
      for (double k = 1, s = step; s < limit; s = ++k * step) {
        const double ang = a->start_angle + s / a->radius;
        positions.push_back({a->center.x + a->radius * std::cos(ang), a->center.y + a->radius * std::sin(ang)});
      }
  } else if (const auto* p = ent::entity_cast<ent::Polyline>(*e)) {
    const double total = chord_length(*p, true) - 1e-10;
    if (total > step)
      for (double k = 1, s = step; s < total; s = ++k * step)
        if (auto q = polyline_point_at_length(*p, s)) positions.push_back(*q);
  }
  add_points(doc, positions);
  return Value::nil();
}

BridgeResult lengthen_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 3) return failure("command LENGTHEN: need mode, value, entity");
  if (args[0].tag() != Tag::Str) return failure("command LENGTHEN: expected mode string");
  const std::string mode = kit::utf8::to_upper(args[0].as_str());
  if (!args[1].is_number()) return failure("command LENGTHEN: invalid value");
  const double value = args[1].number();
  KIT_TRY_ASSIGN(const ent::EntityId id, entity_arg(args[2], "LENGTHEN"));
  const ent::Entity* found = doc.entity(id);
  if (!found) return failure("command LENGTHEN: entity not found");
  const bool total = mode == "T" || mode == "TOTAL";
  const bool percent = mode == "P" || mode == "PERCENT";
  const bool delta = mode == "DE" || mode == "DY" || mode == "DELTA" || mode == "DYNAMIC";
  if (!total && !percent && !delta) return failure("command LENGTHEN: unknown mode '" + mode + "'");
  const std::unique_ptr<ent::Entity> copy = found->clone_box();
  if (const auto* line = ent::entity_cast<ent::Line>(*copy)) {
    const kit::Vec2 d = line->end - line->start;
    const double len = std::hypot(d.x, d.y);
    const double change = total ? value - len : percent ? value * len / 100.0 - len : value;
    if (len < 1e-10) return Value::nil();
    doc.bump_epoch();
    if (auto* target = ent::entity_cast<ent::Line>(*doc.entity_mut(id)))
      target->end = {line->end.x + change * d.x / len, line->end.y + change * d.y / len};
    return Value::nil();
  }
  if (total) return failure("command LENGTHEN T: not supported for this entity");
  if (percent) return failure("command LENGTHEN P: not supported for this entity");
  if (const auto* arc = ent::entity_cast<ent::Arc>(*copy)) {
    if (arc->radius < 1e-10) return Value::nil();
    doc.bump_epoch();
    if (auto* target = ent::entity_cast<ent::Arc>(*doc.entity_mut(id))) target->end_angle += value / arc->radius;
    return Value::nil();
  }
  return failure("command LENGTHEN: entity type not supported");
}

}  // namespace orvo::core::lisp
