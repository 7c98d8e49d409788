#include <orvo/core/lisp/table_records.hpp>

#include <orvo/cad/entities/attribute.hpp>
#include <orvo/core/lisp/entity_alist.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <set>

namespace orvo::core::lisp {
namespace {

using wirra::Value;

Value sval(std::string_view s) { return Value::str(s); }
Value ival(std::int64_t v) { return Value::integer(static_cast<std::int32_t>(v)); }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && kit::ascii_upper(a) == kit::ascii_upper(b);
}

Value appid_entry(std::string_view name) {
  return wirra::list_from_values({make_pair(0, sval("APPID")), make_pair(2, sval(name)), make_pair(70, ival(0))});
}

Value style_entry(const document::TextStyle& s) {
  std::vector<Value> out{make_pair(0, sval("STYLE")), make_pair(2, sval(s.name)), make_pair(70, ival(s.flags))};
  if (!(s.height == 0.0)) out.push_back(make_pair(40, Value::real(s.height)));
  if (!(s.width_factor == 1.0)) out.push_back(make_pair(41, Value::real(s.width_factor)));
  if (!(s.oblique_angle == 0.0)) out.push_back(make_pair(50, Value::real(s.oblique_angle)));
  out.push_back(make_pair(3, sval(s.font)));
  return wirra::list_from_values(out);
}

Value block_entry(const document::Document& doc, const document::BlockDefinition& b) {
  std::int32_t flags = !b.name.empty() && b.name.front() == '*' ? 1 : 0;
  for (std::size_t i = 0; i < b.entities.size(); ++i) {
    auto member = doc.block_sub_entity(b.name, i);
    if (!member) continue;
    if (const auto* def = cad::entities::entity_cast<cad::entities::AttDef>(*member); def && (def->flags & 2) == 0) {
      flags += 2;
      break;
    }
  }
  if (b.is_xref) {
    flags += 4;
    if (b.is_overlay) flags += 8;
    if (b.xref_status != document::XrefStatus::Unresolved) flags += 32;
  }
  if (b.name.find('|') != std::string::npos) flags |= 48;
  std::vector<Value> out{make_pair(0, sval("BLOCK")), make_pair(2, sval(b.name)), make_pair(70, ival(flags)),
                         make_pair(4, sval(b.description)), point_pair(10, b.base_point.x, b.base_point.y)};
  if (b.is_xref) out.push_back(make_pair(1, sval(b.xref_path)));
  std::uint64_t first = synthetic_name(SyntheticKind::BlockEnd, b.name, 0);
  for (std::size_t i = 0; i < b.entities.size() && i <= kMaxMemberIndex; ++i)
    if (block_member(doc, b, i)) {
      first = synthetic_name(SyntheticKind::BlockMember, b.name, i);
      break;
    }
  out.push_back(make_pair(-2, Value::ename(first)));
  return wirra::list_from_values(out);
}

}  // namespace

std::int32_t nearest_aci(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& palette = document::aci_palette();
  std::int32_t best = 1;
  std::int64_t best_d = -1;
  for (std::int32_t i = 1; i <= 255; ++i) {
    const auto& c = palette[static_cast<std::size_t>(i)];
    const std::int64_t dr = c[0] - r, dg = c[1] - g, db = c[2] - b;
    const std::int64_t d = dr * dr + dg * dg + db * db;
    if (d == 0) return i;
    if (best_d < 0 || d < best_d) {
      best = i;
      best_d = d;
    }
  }
  return best;
}

std::vector<std::string> table_record_names(const document::Document& doc, std::string_view table) {
  std::vector<std::string> names;
  if (table == "UCS") {
    for (const auto& [k, v] : doc.ucs.systems) names.push_back(k);
  } else if (table == "VIEW") {
    for (const auto& [k, v] : doc.views) names.push_back(k);
  } else if (table == "LAYER") {
    for (const auto& l : doc.layers.layers) names.push_back(l.name);
  } else if (table == "LTYPE") {
    for (const auto& [k, v] : doc.linetype_dashes) names.push_back(k);
  } else if (table == "STYLE") {
    for (const auto& [k, v] : doc.text_styles.styles) names.push_back(v.name);
  } else if (table == "BLOCK") {
    for (const auto& [k, v] : doc.blocks) names.push_back(k);
  } else if (table == "VPORT") {
    for (const auto& c : doc.viewport_configs) names.push_back(c.name);
  } else if (table == "APPID") {
    std::set<std::string> apps{"ACAD"};
    for (const auto& [id, e] : doc.entities())
      for (const auto& group : e->properties().xdata) apps.insert(group.app_name);
    names.assign(apps.begin(), apps.end());
  } else if (table == "DIMSTYLE") {
    names = doc.dimension_styles.names();
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Value> table_record(const document::Document& doc, std::string_view table, std::string_view name) {
  if (table == "UCS") {
    auto it = doc.ucs.systems.find(std::string(name));
    if (it == doc.ucs.systems.end()) return std::nullopt;
    const auto& u = it->second;
    return wirra::list_from_values({make_pair(0, sval("UCS")), make_pair(2, sval(it->first)),
                                    point_pair(10, u.origin.x, u.origin.y), point_pair(11, u.x_axis.x, u.x_axis.y),
                                    point_pair(12, u.y_axis.x, u.y_axis.y)});
  }
  if (table == "VIEW") {
    auto it = doc.views.find(std::string(name));
    if (it == doc.views.end()) return std::nullopt;
    const auto& v = it->second;
    return wirra::list_from_values({make_pair(0, sval("VIEW")), make_pair(2, sval(v.name)),
                                    make_pair(40, Value::real(v.view_height)), make_pair(41, Value::real(v.view_width)),
                                    point_pair(10, v.center.x, v.center.y)});
  }
  if (table == "LAYER") {
    for (const auto& l : doc.layers.layers) {
      if (!equal_ignoring_ascii_case(l.name, name)) continue;
      const std::int32_t flags = (l.frozen ? 1 : 0) + (l.locked ? 4 : 0);
      std::int32_t colour = nearest_aci(l.color[0], l.color[1], l.color[2]);
      if (!l.on) colour = -colour;
      return wirra::list_from_values({make_pair(0, sval("LAYER")), make_pair(2, sval(l.name)),
                                      make_pair(70, ival(flags)), make_pair(62, ival(colour)),
                                      make_pair(6, sval(l.linetype))});
    }
    return std::nullopt;
  }
  if (table == "LTYPE") {
    if (!doc.find_linetype_dashes(name)) return std::nullopt;
    return wirra::list_from_values(
        {make_pair(0, sval("LTYPE")), make_pair(2, sval(kit::utf8::to_upper(name))), make_pair(70, ival(0))});
  }
  if (table == "STYLE") {
    const auto* s = doc.text_styles.get(name);
    if (!s) return std::nullopt;
    return style_entry(*s);
  }
  if (table == "BLOCK") {
    const auto* b = doc.block(name);
    if (!b) return std::nullopt;
    return block_entry(doc, *b);
  }
  if (table == "VPORT") {
    for (const auto& c : doc.viewport_configs)
      if (equal_ignoring_ascii_case(c.name, name))
        return wirra::list_from_values({make_pair(0, sval("VPORT")), make_pair(2, sval(c.name)),
                                        make_pair(90, ival(static_cast<std::int64_t>(c.tiles.size())))});
    return std::nullopt;
  }
  if (table == "APPID") {
    for (const auto& n : table_record_names(doc, "APPID"))
      if (equal_ignoring_ascii_case(n, name)) return appid_entry(n);
    return std::nullopt;
  }
  if (table == "DIMSTYLE") {
    const auto* d = doc.dimension_styles.get(name);
    if (!d) return std::nullopt;
    const auto r = [](double v) { return Value::real(v); };
    return wirra::list_from_values(
        {make_pair(0, sval("DIMSTYLE")), make_pair(2, sval(d->name)), make_pair(40, r(d->fit.overall_scale)),
         make_pair(41, r(d->arrows.arrow_size)), make_pair(42, r(d->lines.ext_origin_offset)),
         make_pair(43, r(d->lines.baseline_spacing)), make_pair(44, r(d->lines.ext_beyond_dim)),
         make_pair(45, r(d->primary_units.rounding)), make_pair(46, r(d->lines.dim_line_extension)),
         make_pair(140, r(d->text.text_height)), make_pair(141, r(d->arrows.center_mark_size)),
         make_pair(144, r(d->primary_units.scale_factor)), make_pair(147, r(d->text.gap)),
         make_pair(73, ival(d->text.inside_horizontal ? 1 : 0)), make_pair(74, ival(d->text.outside_horizontal ? 1 : 0)),
         make_pair(271, ival(d->primary_units.precision))});
  }
  return std::nullopt;
}

}  // namespace orvo::core::lisp
