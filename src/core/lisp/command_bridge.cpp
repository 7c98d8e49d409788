#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/core/lisp/orvo_bridge.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <string_view>

namespace orvo::core::lisp {
namespace {

using wirra::LispError;
using wirra::Tag;
using wirra::Value;

std::string_view trim_unicode_blank(std::string_view s) {
  // ASCII white space and the common Unicode spaces (no-break, ideographic) at both ends.
  const auto strip_front = [](std::string_view& t) {
    if (t.empty()) return false;
    const auto c = static_cast<unsigned char>(t.front());
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      t.remove_prefix(1);
      return true;
    }
    if (t.starts_with("\xC2\xA0") || t.starts_with("\xC2\x85")) {
      t.remove_prefix(2);
      return true;
    }
    if (t.starts_with("\xE3\x80\x80")) {
      t.remove_prefix(3);
      return true;
    }
    return false;
  };
  const auto strip_back = [](std::string_view& t) {
    if (t.empty()) return false;
    const auto c = static_cast<unsigned char>(t.back());
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      t.remove_suffix(1);
      return true;
    }
    if (t.ends_with("\xC2\xA0") || t.ends_with("\xC2\x85")) {
      t.remove_suffix(2);
      return true;
    }
    if (t.ends_with("\xE3\x80\x80")) {
      t.remove_suffix(3);
      return true;
    }
    return false;
  };
  while (strip_front(s)) {
  }
  while (strip_back(s)) {
  }
  return s;
}

// A command name as the table knows it.
std::string command_name(std::string_view text) {
  text = trim_unicode_blank(text);
  if (text.starts_with("_.")) text.remove_prefix(2);
  else if (text.starts_with(".") || text.starts_with("_")) text.remove_prefix(1);
  return kit::utf8::to_upper(text);
}

using Bridge = BridgeResult (*)(document::Document&, BridgeArgs);

struct CommandEntry {
  std::string_view name;
  Bridge bridge;
};

constexpr CommandEntry kCommands[] = {
    {"LINE", line_command},           {"CIRCLE", circle_command},       {"ARC", arc_command},
    {"POINT", point_command},         {"TEXT", text_command},           {"DTEXT", text_command},
    {"DT", text_command},             {"MTEXT", mtext_command},         {"T", mtext_command},
    {"PLINE", pline_command},         {"POLYLINE", pline_command},      {"PL", pline_command},
    {"ELLIPSE", ellipse_command},     {"EL", ellipse_command},          {"RECTANGLE", rectangle_command},
    {"RECT", rectangle_command},      {"REC", rectangle_command},       {"POLYGON", polygon_command},
    {"POL", polygon_command},         {"ERASE", erase_command},         {"DELETE", erase_command},
    {"MOVE", move_command},           {"COPY", copy_command},           {"CP", copy_command},
    {"ROTATE", rotate_command},       {"RO", rotate_command},           {"SCALE", scale_command},
    {"SC", scale_command},            {"MIRROR", mirror_command},       {"MI", mirror_command},
    {"LAYER", layer_command},         {"CHANGE", change_command},       {"CH", change_command},
    {"CHPROP", chprop_command},       {"OFFSET", offset_command},       {"O", offset_command},
    {"BREAK", break_command},         {"BR", break_command},            {"TRIM", trim_command},
    {"EXTEND", extend_command},       {"EX", extend_command},           {"ARRAY", array_command},
    {"AR", array_command},            {"INSERT", insert_command},       {"-INSERT", insert_command},
    {"MINSERT", insert_command},      {"I", insert_command},            {"RAY", ray_command},
    {"XLINE", construction_line_command}, {"XL", construction_line_command}, {"DONUT", donut_command},
    {"DOUGHNUT", donut_command},      {"DO", donut_command},            {"SOLID", solid_command},
    {"SO", solid_command},            {"GROUP", group_command},         {"-GROUP", group_command},
    {"G", group_command},             {"UNGROUP", ungroup_command},     {"-UNGROUP", ungroup_command},
    {"OOPS", oops_command},           {"PURGE", purge_command},         {"PU", purge_command},
    {"EXPLODE", explode_command},     {"X", explode_command},           {"DIVIDE", divide_command},
    {"DIV", divide_command},          {"MEASURE", measure_command},     {"ME", measure_command},
    {"LENGTHEN", lengthen_command},   {"LEN", lengthen_command},        {"PEDIT", pedit_command},
    {"PE", pedit_command},            {"JOIN", join_command},           {"J", join_command},
    {"STRETCH", stretch_command},     {"S", stretch_command},           {"REGION", region_command},
    {"UNION", union_command},         {"SUBTRACT", subtract_command},   {"INTERSECT", intersect_command},
    {"POINTCLOUDATTACH", pointcloudattach_command}, {"POINTCLOUDCROP", pointcloudcrop_command},
    {"POINTCLOUDUNCROP", pointclouduncrop_command}, {"SURFNETWORK", surfnetwork_command},
    {"SURFPATCH", surfpatch_command}, {"SURFEXTEND", surfextend_command}, {"SURFBLEND", surfblend_command},
    {"SURFFILLET", surffillet_command}, {"SOLIDEDIT", solidedit_command}, {"IMPRINT", imprint_command},
};

constexpr std::string_view kNoOps[] = {"ZOOM", "REGEN", "REDRAW", "LINETYPE", "LT", "COLOR", "COLOUR"};

}  // namespace

std::optional<kit::Vec2> value_to_point(const Value& v) {
  if (v.is_cons()) {
    if (v.car().is_number() && v.cdr().is_cons() && v.cdr().car().is_number())
      return kit::Vec2{v.car().number(), v.cdr().car().number()};
    return std::nullopt;
  }
  if (v.tag() == Tag::Str) {
    const std::string_view text = v.as_str();
    const std::size_t first = text.find(',');
    if (first == std::string_view::npos) return std::nullopt;
    const std::size_t second = text.find(',', first + 1);
    const std::string_view a = text.substr(0, first);
    const std::string_view b =
        text.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    auto x = parse_real_text(trim_unicode_blank(a));
    auto y = parse_real_text(trim_unicode_blank(b));
    if (!x || !y) return std::nullopt;
    return kit::Vec2{*x, *y};
  }
  return std::nullopt;
}

std::vector<kit::Vec2> collect_points(BridgeArgs args) {
  std::vector<kit::Vec2> out;
  for (const Value& v : args)
    if (auto p = value_to_point(v)) out.push_back(*p);
  return out;
}

std::optional<double> parse_real_text(std::string_view s) {
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  double v = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

BridgeArgs skip_empty_strings(BridgeArgs args) {
  std::size_t i = 0;
  while (i < args.size() && args[i].tag() == Tag::Str && args[i].as_str().empty()) ++i;
  return args.subspan(i);
}

kit::Result<cad::entities::EntityId, std::string> entity_arg(const Value& v, const std::string& command) {
  if (v.tag() == Tag::Ename) return cad::entities::EntityId{v.as_ename()};
  if (v.tag() == Tag::Pickset) {
    if (v.as_pickset()->names.empty()) return failure("command " + command + ": empty selection set");
    return cad::entities::EntityId{v.as_pickset()->names.front()};
  }
  return failure("command " + command + ": expected entity");
}

std::pair<std::vector<cad::entities::EntityId>, BridgeArgs> collect_entity_args(BridgeArgs args) {
  std::vector<cad::entities::EntityId> ids;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const Value& v = args[i];
    if (v.tag() == Tag::Ename) {
      ids.push_back(cad::entities::EntityId{v.as_ename()});
    } else if (v.tag() == Tag::Pickset) {
      for (auto n : v.as_pickset()->names) ids.push_back(cad::entities::EntityId{n});
    } else if (v.tag() == Tag::Str && v.as_str().empty()) {
      ++i;
      break;
    } else {
      break;
    }
  }
  return {std::move(ids), args.subspan(i)};
}

kit::Result<std::pair<kit::Vec2, kit::Vec2>, std::string> two_points(BridgeArgs rest) {
  if (rest.size() < 2) return tl::make_unexpected(std::string("expected two points"));
  auto a = value_to_point(rest[0]);
  if (!a) return tl::make_unexpected(std::string("invalid first point"));
  auto b = value_to_point(rest[1]);
  if (!b) return tl::make_unexpected(std::string("invalid second point"));
  return std::pair{*a, *b};
}

std::string value_to_text(const Value& v) {
  if (v.tag() == Tag::Int) return std::to_string(v.as_int());
  if (v.tag() == Tag::Real) {
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.as_real(), std::chars_format::fixed);
    if (ec != std::errc()) return {};
    return std::string(buf, end);
  }
  if (v.tag() == Tag::Str) return std::string(v.as_str());
  return {};
}

std::unique_ptr<cad::entities::MText> make_mtext(cad::entities::EntityId id, std::string contents, double x, double y,
                                                 double height) {
  auto m = std::make_unique<cad::entities::MText>(id, cad::entities::Point2{x, y}, height, std::move(contents));
  m->style = "STANDARD";
  m->width = 0.0;
  m->rotation = 0.0;
  m->attachment = 1;
  return m;
}

document::Document& detached_document() {
  static document::Document detached("<detached>");
  return detached;
}

wirra::LispResult run_command(OrvoBridge& bridge, BridgeArgs args) {
  if (args.empty()) return tl::make_unexpected(LispError::msg("too few arguments"));
  if (args.front().tag() != Tag::Str)
    return tl::make_unexpected(LispError::msg("command: expected string, got non-string value"));
  const std::string name = command_name(args.front().as_str());
  const BridgeArgs rest = args.subspan(1);
  if (name == "UNDO" || name == "U") return bridge.undo_redo(false);
  if (name == "REDO") return bridge.undo_redo(true);
  for (auto no_op : kNoOps)
    if (no_op == name) return Value::nil();
  for (const auto& entry : kCommands) {
    if (entry.name != name) continue;
    auto r = entry.bridge(bridge.document(), rest);
    if (!r) return tl::make_unexpected(LispError::msg(std::move(r.error())));
    return std::move(*r);
  }
  return tl::make_unexpected(LispError::msg("command: unknown command \"" + name + "\""));
}

}  // namespace orvo::core::lisp
