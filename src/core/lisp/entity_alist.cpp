#include <orvo/core/lisp/entity_alist.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/text.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Value;

constexpr double kDegToRad = 0.017453292519943295;
constexpr std::uint64_t kHashMask = (std::uint64_t{1} << 41) - 1;

Value ival(std::int64_t v) { return Value::integer(static_cast<std::int32_t>(v)); }
Value rval(double v) { return Value::real(v); }
Value sval(std::string_view s) { return Value::str(s); }

void push_polyline(std::vector<Value>& out, const std::vector<ent::PolylineVertex>& vertices, bool closed) {
  out.push_back(make_pair(100, sval("AcDbPolyline")));
  out.push_back(make_pair(90, ival(static_cast<std::int64_t>(vertices.size()))));
  out.push_back(make_pair(70, ival(closed ? 1 : 0)));
  out.push_back(make_pair(43, rval(0.0)));
  for (const auto& v : vertices) {
    out.push_back(point_pair(10, v.x, v.y));
    out.push_back(make_pair(40, rval(v.start_width)));
    out.push_back(make_pair(41, rval(v.end_width)));
    out.push_back(make_pair(42, rval(v.bulge)));
    out.push_back(make_pair(91, ival(0)));
  }
}

void push_kind_pairs(std::vector<Value>& out, const ent::Entity& e) {
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    out.push_back(make_pair(100, sval("AcDbLine")));
    out.push_back(point_pair(10, line->start.x, line->start.y));
    out.push_back(point_pair(11, line->end.x, line->end.y));
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    out.push_back(make_pair(100, sval("AcDbCircle")));
    out.push_back(point_pair(10, c->center.x, c->center.y));
    out.push_back(make_pair(40, rval(c->radius)));
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    out.push_back(make_pair(100, sval("AcDbCircle")));
    out.push_back(point_pair(10, a->center.x, a->center.y));
    out.push_back(make_pair(40, rval(a->radius)));
    out.push_back(make_pair(100, sval("AcDbArc")));
    out.push_back(make_pair(50, rval(a->start_angle)));
    out.push_back(make_pair(51, rval(a->end_angle)));
  } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    push_polyline(out, pl->vertices, pl->closed);
  } else if (const auto* t = ent::entity_cast<ent::Text>(e)) {
    out.push_back(make_pair(100, sval("AcDbText")));
    out.push_back(point_pair(10, t->insertion.x, t->insertion.y));
    out.push_back(make_pair(40, rval(t->height)));
    out.push_back(make_pair(1, sval(t->value)));
    out.push_back(angle_pair(50, t->rotation));
    out.push_back(make_pair(41, rval(t->width_factor)));
    out.push_back(angle_pair(51, t->oblique_angle));
    out.push_back(make_pair(7, sval(t->style)));
    out.push_back(make_pair(71, ival(static_cast<std::int16_t>(t->generation_flags))));
    out.push_back(make_pair(72, ival(static_cast<int>(t->halign))));
    const ent::Point2 align = t->alignment_point.value_or(t->insertion);
    out.push_back(point_pair(11, align.x, align.y));
    out.push_back(make_pair(100, sval("AcDbText")));
    out.push_back(make_pair(73, ival(static_cast<int>(t->valign))));
  } else if (const auto* m = ent::entity_cast<ent::MText>(e)) {
    out.push_back(make_pair(100, sval("AcDbMText")));
    out.push_back(point_pair(10, m->position.x, m->position.y));
    out.push_back(make_pair(40, rval(m->height)));
    out.push_back(make_pair(41, rval(m->width)));
    out.push_back(make_pair(1, sval(m->content)));
    out.push_back(make_pair(7, sval(m->style)));
    out.push_back(make_pair(71, ival(m->attachment)));
    out.push_back(make_pair(72, ival(5)));
    out.push_back(angle_pair(50, m->rotation));
    const double r = m->rotation * kDegToRad;
    out.push_back(point3_pair(11, std::cos(r), std::sin(r), 0.0));
    out.push_back(make_pair(73, ival(1)));
    out.push_back(make_pair(44, rval(1.0)));
  } else if (const auto* in = ent::entity_cast<ent::Insert>(e)) {
    out.push_back(make_pair(100, sval("AcDbBlockReference")));
    out.push_back(make_pair(2, sval(in->block_name)));
    out.push_back(point_pair(10, in->insertion_point.x, in->insertion_point.y));
    out.push_back(make_pair(41, rval(in->x_scale)));
    out.push_back(make_pair(42, rval(in->y_scale)));
    out.push_back(make_pair(43, rval(in->z_scale)));
    out.push_back(angle_pair(50, in->rotation));
    out.push_back(make_pair(66, ival(in->has_attributes ? 1 : 0)));
    if (in->column_count >= 2 || in->row_count >= 2) {
      out.push_back(make_pair(70, ival(in->column_count)));
      out.push_back(make_pair(71, ival(in->row_count)));
      out.push_back(make_pair(44, rval(in->column_spacing)));
      out.push_back(make_pair(45, rval(in->row_spacing)));
    }
  } else if (const auto* p = ent::entity_cast<ent::Point>(e)) {
    out.push_back(make_pair(100, sval("AcDbPoint")));
    out.push_back(point_pair(10, p->position.x, p->position.y));
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    out.push_back(make_pair(100, sval("AcDbEllipse")));
    out.push_back(point_pair(10, el->center.x, el->center.y));
    out.push_back(point_pair(11, el->major_axis.x, el->major_axis.y));
    out.push_back(make_pair(40, rval(el->ratio)));
    out.push_back(make_pair(41, rval(el->start_param)));
    out.push_back(make_pair(42, rval(el->end_param)));
  } else if (const auto* sp = ent::entity_cast<ent::Spline>(e)) {
    out.push_back(make_pair(100, sval("AcDbSpline")));
    out.push_back(make_pair(71, ival(sp->degree)));
    out.push_back(make_pair(72, ival(static_cast<std::int64_t>(sp->knots.size()))));
    out.push_back(make_pair(73, ival(static_cast<std::int64_t>(sp->control_points.size()))));
    out.push_back(make_pair(74, ival(static_cast<std::int64_t>(sp->fit_points.size()))));
    out.push_back(make_pair(70, ival(sp->closed ? 1 : 0)));
    for (double k : sp->knots) out.push_back(make_pair(40, rval(k)));
    for (const auto& cp : sp->control_points) out.push_back(point_pair(10, cp.x, cp.y));
    for (const auto& fp : sp->fit_points) out.push_back(point_pair(11, fp.x, fp.y));
  } else if (const auto* h = ent::entity_cast<ent::Hatch>(e)) {
    out.push_back(make_pair(100, sval("AcDbHatch")));
    out.push_back(make_pair(2, sval(h->pattern_name)));
    out.push_back(make_pair(70, ival(h->solid_fill ? 1 : 0)));
    out.push_back(make_pair(71, ival(h->associative ? 1 : 0)));
    out.push_back(make_pair(91, ival(static_cast<std::int64_t>(h->loops.size()))));
    out.push_back(make_pair(75, ival(h->style)));
    out.push_back(make_pair(76, ival(h->pattern_type)));
    if (!h->solid_fill) {
      out.push_back(angle_pair(52, h->pattern_angle));
      out.push_back(make_pair(41, rval(h->pattern_scale)));
      out.push_back(make_pair(77, ival(h->pattern_double ? 1 : 0)));
      out.push_back(make_pair(78, ival(static_cast<std::int64_t>(h->pattern_lines.size()))));
    }
  } else if (const auto* at = ent::entity_cast<ent::Attrib>(e)) {
    out.push_back(make_pair(100, sval("AcDbText")));
    out.push_back(point_pair(10, at->place.pos.x, at->place.pos.y));
    out.push_back(make_pair(40, rval(at->place.height)));
    out.push_back(make_pair(1, sval(at->value)));
    out.push_back(make_pair(100, sval("AcDbAttribute")));
    out.push_back(make_pair(2, sval(at->tag)));
    out.push_back(angle_pair(50, at->place.rotation));
    out.push_back(make_pair(7, sval(at->place.style)));
  } else if (const auto* ad = ent::entity_cast<ent::AttDef>(e)) {
    out.push_back(make_pair(100, sval("AcDbText")));
    out.push_back(point_pair(10, ad->place.pos.x, ad->place.pos.y));
    out.push_back(make_pair(40, rval(ad->place.height)));
    out.push_back(make_pair(1, sval(ad->default_value)));
    out.push_back(angle_pair(50, ad->place.rotation));
    out.push_back(make_pair(41, rval(ad->place.width_factor)));
    out.push_back(angle_pair(51, ad->place.oblique));
    out.push_back(make_pair(7, sval(ad->place.style)));
    out.push_back(make_pair(72, ival(ad->place.halign)));
    out.push_back(make_pair(100, sval("AcDbAttributeDefinition")));
    out.push_back(make_pair(3, sval(ad->prompt)));
    out.push_back(make_pair(2, sval(ad->tag)));
    out.push_back(make_pair(74, ival(ad->place.valign)));
  } else if (const auto* so = ent::entity_cast<ent::Solid>(e)) {
    out.push_back(make_pair(100, sval("AcDbTrace")));
    out.push_back(point_pair(10, so->quad.corner1.x, so->quad.corner1.y));
    out.push_back(point_pair(11, so->quad.corner2.x, so->quad.corner2.y));
    out.push_back(point_pair(12, so->quad.corner3.x, so->quad.corner3.y));
    out.push_back(point_pair(13, so->quad.corner4.x, so->quad.corner4.y));
  } else if (const auto* f = ent::entity_cast<ent::Face3D>(e)) {
    out.push_back(make_pair(100, sval("AcDbFace")));
    out.push_back(point3_pair(10, f->corner1.x, f->corner1.y, f->corner1.z));
    out.push_back(point3_pair(11, f->corner2.x, f->corner2.y, f->corner2.z));
    out.push_back(point3_pair(12, f->corner3.x, f->corner3.y, f->corner3.z));
    out.push_back(point3_pair(13, f->corner4.x, f->corner4.y, f->corner4.z));
    out.push_back(make_pair(70, ival(f->edge_flags)));
  }
}

std::int32_t rounded_lineweight(float mm) {
  const double w = std::round(static_cast<double>(mm) * 100.0);
  if (w >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(w);
}

}  // namespace

std::uint64_t name_hash(std::string_view name) {
  std::uint64_t h = 0xCBF29CE484222325ULL;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(kit::ascii_upper(c));
    h ^= b;
    h *= 0x100000001B3ULL;
  }
  return h & kHashMask;
}

std::uint64_t synthetic_name(SyntheticKind kind, std::string_view block_name, std::uint64_t index) {
  return kSyntheticBit + (name_hash(block_name) << 22) + (static_cast<std::uint64_t>(kind) << 20) +
         std::min(index, kMaxMemberIndex);
}

std::uint64_t extension_dictionary_name(std::uint64_t owner) {
  return kSyntheticBit + ((owner << 22) & ~kSyntheticBit) + 0x300000;
}

const document::BlockDefinition* block_of_synthetic(const document::Document& doc, std::uint64_t name) {
  const std::uint64_t hash = synthetic_hash(name);
  for (const auto& [block_name, def] : doc.blocks)
    if (name_hash(block_name) == hash) return &def;
  return nullptr;
}

Value make_pair(std::int32_t code, Value v) { return Value::cons(Value::integer(code), std::move(v)); }
Value point_pair(std::int32_t code, double x, double y) { return point3_pair(code, x, y, 0.0); }
Value point3_pair(std::int32_t code, double x, double y, double z) {
  return wirra::list_from_values({Value::integer(code), Value::real(x), Value::real(y), Value::real(z)});
}
Value angle_pair(std::int32_t code, double degrees) { return make_pair(code, Value::real(degrees * kDegToRad)); }

std::string dxf_type_name(const ent::Entity& e) {
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    switch (line->kind) {
      case ent::LineKind::Ray: return "RAY";
      case ent::LineKind::XLine: return "XLINE";
      case ent::LineKind::Line: break;
    }
    return "LINE";
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) return pl->is_3d ? "POLYLINE" : "LWPOLYLINE";
  if (ent::entity_cast<ent::Insert>(e)) return "INSERT";
  const std::string_view name = e.type_name();
  if (name == "Rectangle") return "LWPOLYLINE";
  if (name.starts_with("Dimension") || name.ends_with("Dimension")) return "DIMENSION";
  if (name == "MLeader" || name == "Multileader") return "MULTILEADER";
  if (name == "Table") return "ACAD_TABLE";
  if (name == "OLE" || name == "Ole2Frame" || name == "OLE Object") return "OLE2FRAME";
  if (name == "PolygonMesh" || name == "PolyfaceMesh" || name == "Polygon Mesh" || name == "Polyface Mesh")
    return "POLYLINE";
  return kit::utf8::to_upper(name);
}

std::string linetype_name_of(const ent::EntityProperties& p) {
  if (!p.linetype.empty()) return p.linetype;
  static constexpr std::string_view kNames[] = {"CONTINUOUS", "DASHED", "DOT",    "DASHDOT", "DASHDOTDOT",
                                                "HIDDEN",     "CENTER", "PHANTOM", "BORDER", "DIVIDE",
                                                "BYLAYER",    "BYBLOCK", "CONTINUOUS"};
  return std::string(kNames[static_cast<std::size_t>(p.linetype_pattern.kind)]);
}

LayoutOwner layout_and_owner(const document::Document& doc, const ent::EntityProperties& p) {
  if (!p.paper_space) return {std::string("Model"), synthetic_name(SyntheticKind::BlockRecord, "*MODEL_SPACE", 0)};
  std::string layout;
  if (!p.aux_text.empty()) {
    layout = p.aux_text;
  } else if (doc.current_layout < doc.layouts.size() && !doc.layouts[doc.current_layout].is_model) {
    layout = doc.layouts[doc.current_layout].name;
  } else {
    layout = "Layout1";
    for (const auto& l : doc.layouts)
      if (!l.is_model) {
        layout = l.name;
        break;
      }
  }
  for (const auto& l : doc.layouts)
    if (l.name == layout)
      return {layout, synthetic_name(SyntheticKind::BlockRecord, kit::utf8::to_upper(l.block_name), 0)};
  return {layout, synthetic_name(SyntheticKind::BlockRecord, "*PAPER_SPACE", 0)};
}

Value entity_alist(const ent::Entity& e, std::uint64_t name, const std::optional<std::string>& layout,
                   std::uint64_t owner) {
  const ent::EntityProperties& p = e.properties();
  std::vector<Value> out;
  out.reserve(32);
  out.push_back(make_pair(-1, Value::ename(name)));
  out.push_back(make_pair(0, sval(dxf_type_name(e))));
  if (p.has_xdictionary) {
    out.push_back(make_pair(5, sval(p.handle)));
    out.push_back(make_pair(102, sval("{ACAD_XDICTIONARY")));
    out.push_back(make_pair(360, Value::ename(extension_dictionary_name(name))));
    out.push_back(make_pair(102, sval("}")));
    out.push_back(make_pair(330, Value::ename(owner)));
  } else {
    out.push_back(make_pair(330, Value::ename(owner)));
    out.push_back(make_pair(5, sval(p.handle)));
  }
  out.push_back(make_pair(100, sval("AcDbEntity")));
  out.push_back(make_pair(67, ival(p.paper_space ? 1 : 0)));
  if (layout) out.push_back(make_pair(410, sval(*layout)));
  out.push_back(make_pair(8, sval(p.layer)));
  const std::string lt = linetype_name_of(p);
  if (kit::ascii_upper(lt) != "BYLAYER") out.push_back(make_pair(6, sval(lt)));
  std::visit(
      [&](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, ent::ColorByBlock>) {
          out.push_back(make_pair(62, ival(0)));
        } else if constexpr (std::is_same_v<C, ent::ColorIndex>) {
          out.push_back(make_pair(62, ival(c.index)));
        } else if constexpr (std::is_same_v<C, ent::ColorRgb>) {
          out.push_back(make_pair(420, ival((std::int64_t{c.r} << 16) | (c.g << 8) | c.b)));
        }
      },
      p.color);
  if (!(p.linetype_scale == 1.0)) out.push_back(make_pair(48, rval(p.linetype_scale)));
  if (p.lineweight >= 0.0f) out.push_back(make_pair(370, ival(rounded_lineweight(p.lineweight))));
  if (p.transparency) out.push_back(make_pair(440, ival(0x02000000 + *p.transparency)));
  if (!(p.thickness == 0.0)) out.push_back(make_pair(39, rval(p.thickness)));
  out.push_back(point3_pair(210, 0.0, 0.0, 1.0));
  push_kind_pairs(out, e);
  return wirra::list_from_values(out);
}

std::unique_ptr<ent::Entity> block_member(const document::Document& doc, const document::BlockDefinition& b,
                                          std::uint64_t index) {
  if (index >= b.entities.size()) return nullptr;
  return doc.block_sub_entity(b.name, index);
}

std::uint64_t attribute_name(std::uint64_t insert_id, std::size_t index) {
  return extension_dictionary_name(insert_id) + std::min<std::uint64_t>(index + 1, kMaxMemberIndex);
}

std::optional<AttributeRef> attribute_of_name(std::uint64_t name) {
  if (!is_synthetic(name) || synthetic_kind(name) != SyntheticKind::ExtensionDictionary) return std::nullopt;
  if (synthetic_index(name) == 0) return std::nullopt;
  return AttributeRef{synthetic_hash(name), static_cast<std::size_t>(synthetic_index(name) - 1)};
}

std::optional<Value> attribute_alist(const document::Document& doc, std::uint64_t name) {
  const auto ref = attribute_of_name(name);
  if (!ref) return std::nullopt;
  const ent::Entity* e = doc.entity(ent::EntityId{ref->insert_id});
  const auto* in = e ? ent::entity_cast<ent::Insert>(*e) : nullptr;
  if (!in || ref->index >= in->attributes.size()) return std::nullopt;
  const ent::AttributeRecord& r = in->attributes[ref->index];
  ent::Attrib at(ent::EntityId{name}, r.tag, r.value, r.insertion, r.height);
  at.place.alignment_point = r.alignment_point;
  at.place.rotation = r.rotation;
  at.place.width_factor = r.width_factor;
  at.place.halign = r.halign;
  at.place.valign = r.valign;
  at.flags = r.flags;
  at.known_width = r.known_width;
  at.properties_mut() = in->properties();
  at.properties_mut().xdata.clear();
  return entity_alist(at, name, layout_and_owner(doc, in->properties()).layout, ref->insert_id);
}

std::optional<Value> synthetic_alist(const document::Document& doc, std::uint64_t name) {
  if (!is_synthetic(name)) return std::nullopt;
  const std::uint64_t hash = synthetic_hash(name);
  switch (synthetic_kind(name)) {
    case SyntheticKind::BlockEnd: {
      const auto* b = block_of_synthetic(doc, name);
      if (!b) return std::nullopt;
      return wirra::list_from_values({make_pair(-1, Value::ename(name)), make_pair(0, sval("ENDBLK")),
                                      make_pair(330, Value::ename(synthetic_name(SyntheticKind::BlockRecord, b->name, 0))),
                                      make_pair(100, sval("AcDbEntity")), make_pair(67, ival(0)),
                                      make_pair(8, sval("0")), make_pair(100, sval("AcDbBlockEnd"))});
    }
    case SyntheticKind::BlockRecord: {
      std::optional<std::string> record;
      if (const auto* b = block_of_synthetic(doc, name)) record = b->name;
      if (!record && hash == name_hash("*MODEL_SPACE")) record = "*MODEL_SPACE";
      if (!record)
        for (const auto& l : doc.layouts) {
          const std::string upper = kit::utf8::to_upper(l.block_name);
          if (name_hash(upper) == hash) {
            record = upper;
            break;
          }
        }
      if (!record && hash == name_hash("*PAPER_SPACE")) record = "*PAPER_SPACE";
      if (!record) return std::nullopt;
      return wirra::list_from_values({make_pair(-1, Value::ename(name)), make_pair(0, sval("BLOCK_RECORD")),
                                      make_pair(100, sval("AcDbSymbolTableRecord")),
                                      make_pair(100, sval("AcDbBlockTableRecord")), make_pair(2, sval(*record)),
                                      make_pair(70, ival(0)), make_pair(280, ival(1)), make_pair(281, ival(0))});
    }
    case SyntheticKind::ExtensionDictionary:
      return wirra::list_from_values({make_pair(-1, Value::ename(name)), make_pair(0, sval("DICTIONARY")),
                                      make_pair(100, sval("AcDbDictionary")), make_pair(280, ival(1)),
                                      make_pair(281, ival(1))});
    case SyntheticKind::BlockMember: {
      const auto* b = block_of_synthetic(doc, name);
      if (!b) return std::nullopt;
      auto member = block_member(doc, *b, synthetic_index(name));
      if (!member) return std::nullopt;
      return entity_alist(*member, name, std::nullopt, synthetic_name(SyntheticKind::BlockRecord, b->name, 0));
    }
  }
  return std::nullopt;
}

}  // namespace orvo::core::lisp
