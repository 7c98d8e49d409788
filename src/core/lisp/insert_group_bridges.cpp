// INSERT, XLINE/RAY, DONUT and SOLID (creation) and GROUP, UNGROUP and PURGE (named collections)
// from LISP.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/insert_cache.hpp>
#include <orvo/core/lisp/selection_filter.hpp>

#include <set>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

std::optional<kit::Vec2> point_of(const Value& v) {
  auto p = ssget_point(v);
  if (!p) return std::nullopt;
  return kit::Vec2{p->x, p->y};
}

std::vector<kit::Vec2> points_of(BridgeArgs args) {
  std::vector<kit::Vec2> out;
  for (const Value& v : args)
    if (auto p = point_of(v)) out.push_back(*p);
  return out;
}

void add_created(document::Document& doc, std::unique_ptr<ent::Entity> e) {
  e->properties_mut().layer = doc.layers.current;
  e->properties_mut().lineweight = -1.0f;
  doc.add_entity(std::move(e));
}

}  // namespace

BridgeResult insert_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty() || args[0].tag() != Tag::Str) return failure("command INSERT: expected a block name");
  std::string_view name = args[0].as_str();
  while (!name.empty() && name.front() == '*') name.remove_prefix(1);
  if (name.find('=') != std::string_view::npos)
    return failure("command INSERT: defining a block from a file (NAME=path) is not available");
  if (!doc.block(name)) return failure("command INSERT: block \"" + std::string(name) + "\" is not defined");
  if (args.size() < 2) return failure("command INSERT: expected an insertion point");
  auto at = point_of(args[1]);
  if (!at) return failure("command INSERT: expected an insertion point");
  const double x_scale = args.size() > 2 && args[2].is_number() ? args[2].number() : 1.0;
  const double y_scale = args.size() > 3 && args[3].is_number() ? args[3].number() : x_scale;
  const double rotation = args.size() > 4 && args[4].is_number() ? args[4].number() : 0.0;
  auto in = std::make_unique<ent::Insert>(doc.next_entity_id(), std::string(name), at->x, at->y);
  in->x_scale = x_scale;
  in->y_scale = y_scale;
  in->z_scale = 1.0;
  in->rotation = rotation;
  document::refresh_insert_caches(*in, doc.blocks);
  add_created(doc, std::move(in));
  return Value::nil();
}

BridgeResult xline_command(document::Document& doc, BridgeArgs args, ent::LineKind kind) {
  const auto points = points_of(skip_empty_strings(args));
  if (points.size() < 2) return failure("command XLINE/RAY: need two points");
  for (std::size_t k = 1; k < points.size(); ++k) {
    auto line = std::make_unique<ent::Line>(doc.next_entity_id(), points[0].x, points[0].y, points[k].x, points[k].y);
    line->kind = kind;
    add_created(doc, std::move(line));
  }
  return Value::nil();
}

BridgeResult ray_command(document::Document& doc, BridgeArgs args) {
  return xline_command(doc, args, ent::LineKind::Ray);
}
BridgeResult construction_line_command(document::Document& doc, BridgeArgs args) {
  return xline_command(doc, args, ent::LineKind::XLine);
}

BridgeResult donut_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2 || !args[0].is_number() || !args[1].is_number())
    return failure("command DONUT: need an inside and an outside diameter");
  const double din = args[0].number(), dout = args[1].number();
  const auto centres = points_of(args.subspan(2));
  if (centres.empty()) return failure("command DONUT: need a centre point");
  const double m = std::abs(din + dout) / 4.0, w = std::abs(dout - din) / 2.0;
  for (const kit::Vec2 c : centres) {
    std::vector<ent::PolylineVertex> ring{{c.x - m, c.y, 1.0, w, w}, {c.x + m, c.y, 1.0, w, w}};
    add_created(doc, std::make_unique<ent::Polyline>(doc.next_entity_id(), std::move(ring), true));
  }
  return Value::nil();
}

BridgeResult solid_command(document::Document& doc, BridgeArgs args) {
  const auto points = points_of(skip_empty_strings(args));
  if (points.size() < 3) return failure("command SOLID: need at least three points");
  const kit::Vec2 fourth = points.size() > 3 ? points[3] : points[2];
  add_created(doc, std::make_unique<ent::Solid>(doc.next_entity_id(), points[0], points[1], points[2], fourth));
  return Value::nil();
}

BridgeResult group_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty() || args[0].tag() != Tag::Str) return failure("command GROUP: expected a group name");
  const std::string name(args[0].as_str());
  auto [ids, rest] = collect_entity_args(args.subspan(1));
  if (ids.empty()) return failure("command GROUP: no entities selected");
  doc.add_group(name, ids);
  return Value::nil();
}

BridgeResult ungroup_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty() || args[0].tag() != Tag::Str) return failure("command UNGROUP: expected a group name");
  return Value::boolean(doc.remove_group(args[0].as_str()));
}

BridgeResult oops_command(document::Document& doc, BridgeArgs) {
  doc.oops();
  return Value::nil();
}

BridgeResult purge_command(document::Document& doc, BridgeArgs) {
  std::set<std::string> layers{"0", "Defpoints", doc.layers.current};
  std::set<std::string> styles{"STANDARD"};
  std::set<std::string> blocks;
  for (const auto& [id, e] : doc.entities()) {
    layers.insert(e->properties().layer);
    if (const auto* t = ent::entity_cast<ent::Text>(*e)) styles.insert(t->style);
    if (const auto* m = ent::entity_cast<ent::MText>(*e)) styles.insert(m->style);
    if (const auto* in = ent::entity_cast<ent::Insert>(*e)) blocks.insert(in->block_name);
  }
  std::vector<std::string> work(blocks.begin(), blocks.end());
  while (!work.empty()) {
    const std::string name = std::move(work.back());
    work.pop_back();
    const auto* def = doc.block(name);
    if (!def) continue;
    for (const auto& record : def->entities)
      if (const auto* in = std::get_if<document::block::Insert>(&record))
        if (blocks.insert(in->block_name).second) work.push_back(in->block_name);
  }
  std::vector<std::string> dead_blocks, dead_layers, dead_styles;
  for (const auto& [name, def] : doc.blocks)
    if (!name.starts_with('*') && !blocks.contains(name) && !def.is_xref) dead_blocks.push_back(name);
  for (const auto& l : doc.layers.layers)
    if (!layers.contains(l.name)) dead_layers.push_back(l.name);
  for (const auto& [key, style] : doc.text_styles.styles)
    if (!styles.contains(style.name)) dead_styles.push_back(key);
  std::size_t removed = 0;
  for (const auto& name : dead_blocks) removed += doc.remove_block(name);
  for (const auto& name : dead_layers) removed += doc.remove_layer(name);
  for (const auto& key : dead_styles) removed += doc.text_styles.styles.erase(key);
  if (removed > 0) doc.bump_epoch();
  return Value::nil();
}

}  // namespace orvo::core::lisp
