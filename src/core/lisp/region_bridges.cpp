// REGION, UNION, SUBTRACT and INTERSECT from LISP: closed profiles become regions, and regions are
// combined by the drawing's region boolean service (outer loops only).

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/region_boolean.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;

std::optional<std::vector<ent::Point2>> profile_of(const ent::Entity& e) {
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    if (!pl->closed || pl->vertices.size() < 3) return std::nullopt;
    std::vector<ent::Point2> points;
    for (const auto& v : pl->vertices) points.push_back({v.x, v.y});
    return points;
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    if (!(c->radius > 0.0)) return std::nullopt;
    std::vector<ent::Point2> points;
    for (int i = 0; i < 48; ++i) {
      const double t = i * kTwoPi / 48.0;
      points.push_back({c->center.x + c->radius * std::cos(t), c->center.y + c->radius * std::sin(t)});
    }
    return points;
  }
  return std::nullopt;
}

}  // namespace

BridgeResult region_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command REGION: need a closed profile");
  std::vector<std::pair<std::vector<ent::Point2>, ent::EntityProperties>> profiles;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    if (auto points = profile_of(*e)) profiles.emplace_back(std::move(*points), e->properties());
  }
  if (profiles.empty())
    return failure("command REGION: no closed profile in selection (Rectangle, closed Polyline, Circle)");
  std::int32_t added = 0;
  for (auto& [points, props] : profiles) {
    auto region = ent::Region::from_loop_points(doc.next_entity_id(), points, props);
    if (!region) continue;
    doc.add_entity(std::make_unique<ent::Region>(std::move(*region)));
    ++added;
  }
  return Value::integer(added);
}

BridgeResult region_boolean_command(document::Document& doc, BridgeArgs args, cad::BooleanOp op) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.size() < 2) return failure("command: region booleans need at least 2 regions");
  struct Operand {
    ent::EntityId arg_id;
    ent::Region region;
  };
  std::vector<Operand> operands;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    const auto* r = ent::entity_cast<ent::Region>(*e);
    if (!r) return failure("command: region booleans work on REGION entities");
    operands.push_back({id, *r});
  }
  if (operands.size() < 2) return failure("command: need at least 2 regions");
  std::stable_sort(operands.begin(), operands.end(),
                   [](const Operand& a, const Operand& b) { return a.region.id() < b.region.id(); });
  const ent::EntityProperties base_props = operands.front().region.properties();
  std::vector<ent::Region> running{operands.front().region};
  for (std::size_t k = 1; k < operands.size() && !running.empty(); ++k) {
    std::vector<ent::Region> next;
    for (const ent::Region& h : running)
      for (const cad::RegionShape& piece : cad::region_boolean(h.outer, operands[k].region.outer, op))
        if (auto built = ent::build_region_from_loops(ent::EntityId{0}, piece.outer, h.properties(), piece.holes))
          next.push_back(std::move(*built));
    running = std::move(next);
  }
  for (const Operand& o : operands) doc.remove_entity(o.arg_id);
  std::int32_t added = 0;
  for (ent::Region& r : running) {
    r.set_id(doc.next_entity_id());
    r.properties_mut() = base_props;
    doc.add_entity(std::make_unique<ent::Region>(std::move(r)));
    ++added;
  }
  return Value::integer(added);
}

BridgeResult union_command(document::Document& doc, BridgeArgs args) {
  return region_boolean_command(doc, args, cad::BooleanOp::Union);
}
BridgeResult subtract_command(document::Document& doc, BridgeArgs args) {
  return region_boolean_command(doc, args, cad::BooleanOp::Subtract);
}
BridgeResult intersect_command(document::Document& doc, BridgeArgs args) {
  return region_boolean_command(doc, args, cad::BooleanOp::Intersect);
}

}  // namespace orvo::core::lisp
