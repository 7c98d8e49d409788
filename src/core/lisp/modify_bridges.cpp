// The modify bridges of the LISP command function: ERASE, MOVE, COPY, ROTATE, SCALE, MIRROR,
// LAYER, CHANGE and CHPROP. Ids that are gone are passed over; the epoch advances once per id.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/core/document/linetypes.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kDegToRad = 0.017453292519943295;

template <class F>
void change_each(document::Document& doc, const std::vector<ent::EntityId>& ids, F&& change) {
  for (const ent::EntityId id : ids) {
    doc.bump_epoch();
    if (!doc.entity(id)) continue;
    // The epoch advanced just above; entity_mut advances it once more, which views do not mind.
    change(*doc.entity_mut(id));
  }
}

std::vector<std::unique_ptr<ent::Entity>> copies_of(const document::Document& doc,
                                                    const std::vector<ent::EntityId>& ids) {
  std::vector<std::unique_ptr<ent::Entity>> out;
  for (const ent::EntityId id : ids)
    if (const ent::Entity* e = doc.entity(id)) out.push_back(e->clone_box());
  return out;
}

std::optional<std::uint8_t> parse_u8(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty() || s.front() == '-') return std::nullopt;
  std::uint8_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// CHANGE/CHPROP keyword and value pairs; a stop ends the reading without a message.
void apply_property_changes(document::Document& doc, const std::vector<ent::EntityId>& ids, BridgeArgs values) {
  std::size_t i = 0;
  while (true) {
    while (i < values.size() && values[i].tag() == Tag::Str && values[i].as_str().empty()) ++i;
    if (i >= values.size() || values[i].tag() != Tag::Str) return;
    const std::string key = kit::utf8::to_upper(values[i].as_str());
    if (i + 1 >= values.size()) return;
    const Value& v = values[i + 1];
    std::function<void(ent::EntityProperties&)> set;
    if (key == "C" || key == "COLOR" || key == "COLOUR") {
      ent::EntityColor colour = ent::ColorByLayer{};
      const auto index = [](std::int64_t n) -> ent::EntityColor {
        if (n <= 0) return ent::ColorIndex{0};
        return ent::ColorIndex{static_cast<std::uint8_t>(std::min<std::int64_t>(n, 255))};
      };
      if (v.tag() == Tag::Str) {
        const std::string t = kit::utf8::to_upper(v.as_str());
        if (t.empty() || t == "BYL" || t == "BYLAYER") colour = ent::ColorByLayer{};
        else if (t == "BYB" || t == "BYBLOCK") colour = ent::ColorByBlock{};
        else if (auto n = parse_u8(t)) colour = ent::ColorIndex{*n};
      } else if (v.tag() == Tag::Real) {
        const double r = std::round(v.as_real());
        colour = index(std::isnan(r) ? 0 : static_cast<std::int64_t>(std::clamp(r, 0.0, 255.0)));
      } else if (v.tag() == Tag::Int) {
        colour = index(v.as_int());
      }
      set = [colour](ent::EntityProperties& p) { p.color = colour; };
    } else if (key == "LA" || key == "LAYER") {
      if (v.tag() == Tag::Str) set = [name = std::string(v.as_str())](ent::EntityProperties& p) { p.layer = name; };
    } else if (key == "LT" || key == "LTYPE" || key == "LINETYPE") {
      if (v.tag() == Tag::Str)
        set = [name = std::string(v.as_str())](ent::EntityProperties& p) {
          p.linetype = name;
          p.linetype_pattern = ent::LinePattern{document::builtin_linetype_kind(name), {}};
        };
    } else if (key == "LTS" || key == "LTSCALE") {
      if (v.is_number()) set = [s = v.number()](ent::EntityProperties& p) { p.linetype_scale = s; };
    } else if (key == "LW" || key == "LWEIGHT" || key == "LINEWEIGHT") {
      if (v.is_number())
        set = [w = v.number()](ent::EntityProperties& p) { p.lineweight = w < 0 ? 0.0f : static_cast<float>(w / 100.0); };
    } else if (key == "T" || key == "THICKNESS") {
      if (v.is_number()) set = [t = v.number()](ent::EntityProperties& p) { p.thickness = t; };
    } else if (key == "TR" || key == "TRANSPARENCY") {
      std::optional<std::uint8_t> alpha;
      if (v.tag() == Tag::Str) {
        if (kit::utf8::to_upper(v.as_str()) == "OFF") alpha = 0;
      } else if (v.tag() == Tag::Real) {
        const double r = v.as_real();
        alpha = static_cast<std::uint8_t>(std::isnan(r) ? 0.0 : std::clamp(std::trunc(r), 0.0, 255.0));
      } else if (v.tag() == Tag::Int) {
        alpha = static_cast<std::uint8_t>(std::clamp(v.as_int(), 0, 255));
      }
      set = [alpha](ent::EntityProperties& p) { p.transparency = alpha; };
    } else {
      return;
    }
    if (set) change_each(doc, ids, [&](ent::Entity& e) { set(e.properties_mut()); });
    i += 2;
  }
}

}  // namespace

BridgeResult erase_command(document::Document& doc, BridgeArgs args) {
  for (const Value& v : args) {
    if (v.tag() == Tag::Ename) {
      doc.remove_entity(ent::EntityId{v.as_ename()});
    } else if (v.tag() == Tag::Pickset) {
      const auto names = v.as_pickset()->names;
      for (auto n : names) doc.remove_entity(ent::EntityId{n});
      v.as_pickset()->names.clear();
    }
  }
  return Value::nil();
}

BridgeResult move_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command MOVE: no entities selected");
  KIT_TRY_ASSIGN(const auto points, two_points(rest));
  const kit::Vec2 d = points.second - points.first;
  change_each(doc, ids, [&](ent::Entity& e) { e.translate(d.x, d.y); });
  return Value::nil();
}

BridgeResult copy_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command COPY: no entities selected");
  KIT_TRY_ASSIGN(const auto points, two_points(rest));
  const kit::Vec2 d = points.second - points.first;
  for (auto& copy : copies_of(doc, ids)) {
    copy->translate(d.x, d.y);
    copy->set_id(doc.next_entity_id());
    copy->properties_mut().layer = doc.layers.current;
    doc.add_entity(std::move(copy));
  }
  return Value::nil();
}

BridgeResult rotate_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command ROTATE: no entities selected");
  if (rest.size() < 2) return failure("command ROTATE: need center and angle");
  auto centre = value_to_point(rest[0]);
  if (!centre) return failure("command ROTATE: invalid center point");
  if (!rest[1].is_number()) return failure("command ROTATE: invalid angle");
  const double angle = rest[1].number() * kDegToRad;
  change_each(doc, ids, [&](ent::Entity& e) { e.rotate(*centre, angle); });
  return Value::nil();
}

BridgeResult scale_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command SCALE: no entities selected");
  if (rest.size() < 2) return failure("command SCALE: need base point and factor");
  auto base = value_to_point(rest[0]);
  if (!base) return failure("command SCALE: invalid base point");
  if (!rest[1].is_number()) return failure("command SCALE: invalid scale factor");
  const double factor = rest[1].number();
  if (!(factor > 0.0)) return failure("command SCALE: factor must be positive");
  change_each(doc, ids, [&](ent::Entity& e) { e.scale(*base, factor); });
  return Value::nil();
}

BridgeResult mirror_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command MIRROR: no entities selected");
  KIT_TRY_ASSIGN(const auto line, two_points(rest));
  bool erase_source = false;
  if (rest.size() > 2) {
    std::string answer = value_to_text(rest[2]);
    const auto first = answer.find_first_not_of(" \t\r\n");
    const auto last = answer.find_last_not_of(" \t\r\n");
    answer = first == std::string::npos ? std::string() : answer.substr(first, last - first + 1);
    const std::string upper = kit::utf8::to_upper(answer);
    erase_source = upper == "YES" || upper == "Y";
  }
  if (erase_source) {
    change_each(doc, ids, [&](ent::Entity& e) { e.mirror(line.first, line.second); });
    return Value::nil();
  }
  for (auto& copy : copies_of(doc, ids)) {
    copy->mirror(line.first, line.second);
    copy->set_id(doc.next_entity_id());
    doc.add_entity(std::move(copy));
  }
  return Value::nil();
}

BridgeResult layer_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty()) return Value::nil();
  if (args[0].tag() != Tag::Str) return failure("command LAYER: expected sub-command string");
  const std::string word = kit::utf8::to_upper(args[0].as_str());
  const bool make = word == "M" || word == "N" || word == "MAKE" || word == "NEW";
  const bool set = word == "S" || word == "SET";
  if (!make && !set) return Value::nil();
  const std::string what = make ? "command LAYER MAKE: " : "command LAYER SET: ";
  if (args.size() < 2) return failure(what + "need layer name");
  if (args[1].tag() != Tag::Str) return failure(what + "layer name must be string");
  const std::string name(args[1].as_str());
  if (make && !doc.layers.get(name)) {
    document::Layer layer;
    layer.name = name;
    doc.layers.add(std::move(layer));
    doc.mark_dirty();
  }
  for (const auto& l : doc.layers.layers)
    if (l.name == name) {
      doc.layers.current = name;
      break;
    }
  return Value::nil();
}

BridgeResult change_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command CHANGE: no entities selected");
  rest = skip_empty_strings(rest);
  if (rest.empty() || rest[0].tag() != Tag::Str) return Value::nil();
  const std::string word = kit::utf8::to_upper(rest[0].as_str());
  if (word == "P" || word == "PROPERTIES") apply_property_changes(doc, ids, rest.subspan(1));
  return Value::nil();
}

BridgeResult chprop_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command CHPROP: no entities selected");
  apply_property_changes(doc, ids, skip_empty_strings(rest));
  return Value::nil();
}

}  // namespace orvo::core::lisp
