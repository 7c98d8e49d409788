#include <orvo/core/lisp/orvo_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/insert_cache.hpp>
#include <orvo/core/lisp/alist_readers.hpp>
#include <orvo/core/lisp/command_bridge.hpp>
#include <orvo/core/lisp/entity_alist.hpp>
#include <orvo/core/lisp/selection_filter.hpp>
#include <orvo/core/lisp/table_records.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::LispError;
using wirra::LispResult;
using wirra::Tag;
using wirra::Value;

constexpr double kTwoPi = 6.283185307179586;

LispError fail(std::string text) { return LispError::msg(std::move(text)); }

std::string upper(std::string_view s) { return kit::utf8::to_upper(s); }

std::string hex_bytes(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (auto b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Value xdata_value(const ent::XDataValue& v) {
  const std::int32_t code = v.code;
  return std::visit(
      [&](const auto& x) -> Value {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::string>) return make_pair(code, Value::str(x));
        else if constexpr (std::is_same_v<X, double>) return make_pair(code, Value::real(x));
        else if constexpr (std::is_same_v<X, std::int16_t> || std::is_same_v<X, std::int32_t>)
          return make_pair(code, Value::integer(x));
        else if constexpr (std::is_same_v<X, kit::Vec3>) return point3_pair(code, x.x, x.y, x.z);
        else return make_pair(code, Value::str(hex_bytes(x)));
      },
      v.value);
}

// The entity with exactly this id among the drawing's entities.
const ent::Entity* drawing_entity(const document::Document& doc, std::uint64_t id) {
  if (is_synthetic(id)) return nullptr;
  return doc.entity(ent::EntityId{id});
}

// The entity an association list describes, or the message that refuses it.
kit::Result<std::unique_ptr<ent::Entity>, std::string> build_entity(ent::EntityId id, const Value& list) {
  auto type_value = assoc_value(list, 0);
  if (!type_value || type_value->tag() != Tag::Str)
    return tl::make_unexpected(std::string("entmake: missing entity type (group 0)"));
  const std::string given(type_value->as_str());
  const std::string type = upper(given);
  const auto required = [&](std::int32_t code) { return parse_point_value(assoc_value(list, code)); };
  if (type == "LINE") {
    KIT_TRY_ASSIGN(XY a, required(10));
    KIT_TRY_ASSIGN(XY b, required(11));
    return std::make_unique<ent::Line>(id, a.x, a.y, b.x, b.y);
  }
  if (type == "POINT") {
    KIT_TRY_ASSIGN(XY p, required(10));
    return std::make_unique<ent::Point>(id, p.x, p.y);
  }
  if (type == "CIRCLE" || type == "ARC") {
    KIT_TRY_ASSIGN(XY c, required(10));
    auto r = group_real(list, 40);
    if (!r) return tl::make_unexpected(std::string("entmake: missing radius (group 40)"));
    if (type == "CIRCLE") return std::make_unique<ent::Circle>(id, c.x, c.y, *r);
    return std::make_unique<ent::Arc>(id, c.x, c.y, *r, group_real(list, 50).value_or(0.0),
                                      group_real(list, 51).value_or(kTwoPi));
  }
  if (type == "ELLIPSE") {
    KIT_TRY_ASSIGN(XY c, required(10));
    KIT_TRY_ASSIGN(XY axis, required(11));
    auto e = std::make_unique<ent::Ellipse>(id, ent::Point2{c.x, c.y}, ent::Point2{axis.x, axis.y},
                                            group_real(list, 40).value_or(1.0), 0.0, kTwoPi);
    e->start_param = group_real(list, 41).value_or(0.0);
    e->end_param = group_real(list, 42).value_or(kTwoPi);
    return e;
  }
  if (type == "TEXT") {
    KIT_TRY_ASSIGN(XY at, required(10));
    auto t = std::make_unique<ent::Text>(id, group_text(list, 1).value_or(""), ent::Point2{at.x, at.y},
                                         group_real(list, 40).value_or(2.5));
    t->rotation = group_angle_degrees(list, 50).value_or(0.0);
    if (auto w = group_real(list, 41)) t->width_factor = *w;
    if (auto o = group_angle_degrees(list, 51)) t->oblique_angle = *o;
    if (auto s = group_text(list, 7)) t->style = *s;
    if (auto h = group_int(list, 72); h && *h >= 0 && *h <= 5) t->halign = static_cast<ent::TextHAlign>(*h);
    if (auto v = group_int(list, 73); v && *v >= 0 && *v <= 3) t->valign = static_cast<ent::TextVAlign>(*v);
    if (t->halign != ent::TextHAlign::Left)
      if (auto p = group_point2(list, 11)) t->alignment_point = ent::Point2{p->x, p->y};
    return t;
  }
  if (type == "MTEXT") {
    KIT_TRY_ASSIGN(XY at, required(10));
    auto m = make_mtext(id, group_text(list, 1).value_or(""), at.x, at.y, group_real(list, 40).value_or(2.5));
    if (auto w = group_real(list, 41)) m->width = *w;
    if (auto r = group_angle_degrees(list, 50)) m->rotation = *r;
    if (auto s = group_text(list, 7)) m->style = *s;
    if (auto a = group_int(list, 71); a && *a >= 1 && *a <= 9) m->attachment = static_cast<std::uint8_t>(*a);
    return m;
  }
  if (type == "INSERT") {
    auto name = group_text(list, 2);
    if (!name) return tl::make_unexpected(std::string("entmake: INSERT needs a block name (group 2)"));
    KIT_TRY_ASSIGN(XY at, required(10));
    auto in = std::make_unique<ent::Insert>(id, *name, at.x, at.y);
    if (auto v = group_real(list, 41)) in->x_scale = *v;
    if (auto v = group_real(list, 42)) in->y_scale = *v;
    if (auto v = group_real(list, 43)) in->z_scale = *v;
    if (auto v = group_angle_degrees(list, 50)) in->rotation = *v;
    return in;
  }
  if (type == "POLYLINE" || type == "LWPOLYLINE") {
    auto vertices = lwpolyline_vertices(list);
    if (vertices.size() < 2) return tl::make_unexpected(std::string("entmake: POLYLINE needs ≥2 vertices"));
    const bool closed = (group_int(list, 70).value_or(0) & 1) != 0;
    return std::make_unique<ent::Polyline>(id, std::move(vertices), closed);
  }
  return tl::make_unexpected("entmake: unsupported entity type " + given);
}

void modify_geometry(ent::Entity& e, const std::string& type, const Value& list) {
  const auto pt = [&](std::int32_t code) -> std::optional<ent::Point2> {
    if (auto p = group_point2(list, code)) return ent::Point2{p->x, p->y};
    return std::nullopt;
  };
  if (auto* line = ent::entity_cast<ent::Line>(e); line && type == "LINE") {
    if (auto p = pt(10)) line->start = *p;
    if (auto p = pt(11)) line->end = *p;
  } else if (auto* c = ent::entity_cast<ent::Circle>(e); c && type == "CIRCLE") {
    if (auto p = pt(10)) c->center = *p;
    if (auto r = group_real(list, 40)) c->radius = *r;
  } else if (auto* a = ent::entity_cast<ent::Arc>(e); a && type == "ARC") {
    if (auto p = pt(10)) a->center = *p;
    if (auto r = group_real(list, 40)) a->radius = *r;
    if (auto r = group_real(list, 50)) a->start_angle = *r;
    if (auto r = group_real(list, 51)) a->end_angle = *r;
  } else if (auto* el = ent::entity_cast<ent::Ellipse>(e); el && type == "ELLIPSE") {
    if (auto p = pt(10)) el->center = *p;
    if (auto p = pt(11)) el->major_axis = *p;
    if (auto r = group_real(list, 40)) el->ratio = *r;
    if (auto r = group_real(list, 41)) el->start_param = *r;
    if (auto r = group_real(list, 42)) el->end_param = *r;
  } else if (auto* p = ent::entity_cast<ent::Point>(e); p && type == "POINT") {
    if (auto q = pt(10)) p->position = *q;
  } else if (auto* t = ent::entity_cast<ent::Text>(e); t && (type == "TEXT" || type == "ATTRIB")) {
    if (auto q = pt(10)) t->insertion = *q;
    if (auto r = group_real(list, 40)) t->height = *r;
    if (auto s = group_text(list, 1)) t->value = *s;
    if (auto r = group_angle_degrees(list, 50)) t->rotation = *r;
    if (auto r = group_real(list, 41)) t->width_factor = *r;
    if (auto r = group_angle_degrees(list, 51)) t->oblique_angle = *r;
    if (auto s = group_text(list, 7)) t->style = *s;
    if (auto h = group_int(list, 72); h && *h >= 0 && *h <= 5) t->halign = static_cast<ent::TextHAlign>(*h);
    if (auto v = group_int(list, 73); v && *v >= 0 && *v <= 3) t->valign = static_cast<ent::TextVAlign>(*v);
  } else if (auto* m = ent::entity_cast<ent::MText>(e); m && type == "MTEXT") {
    if (auto q = pt(10)) m->position = *q;
    if (auto r = group_real(list, 40)) m->height = *r;
    if (auto r = group_real(list, 41)) m->width = *r;
    if (auto s = group_text(list, 1)) m->content = *s;
    if (auto r = group_angle_degrees(list, 50)) m->rotation = *r;
    if (auto s = group_text(list, 7)) m->style = *s;
    if (auto att = group_int(list, 71); att && *att >= 1 && *att <= 9) m->attachment = static_cast<std::uint8_t>(*att);
  } else if (auto* in = ent::entity_cast<ent::Insert>(e); in && type == "INSERT") {
    if (auto q = pt(10)) in->insertion_point = *q;
    if (auto s = group_text(list, 2)) in->block_name = *s;
    if (auto r = group_real(list, 41)) in->x_scale = *r;
    if (auto r = group_real(list, 42)) in->y_scale = *r;
    if (auto r = group_real(list, 43)) in->z_scale = *r;
    if (auto r = group_angle_degrees(list, 50)) in->rotation = *r;
    in->dynamic_block.reset();
  } else if (auto* pl = ent::entity_cast<ent::Polyline>(e); pl && (type == "POLYLINE" || type == "LWPOLYLINE")) {
    auto vertices = lwpolyline_vertices(list);
    if (vertices.size() >= 2) pl->vertices = std::move(vertices);
    if (auto f = group_int(list, 70)) pl->closed = (*f & 1) != 0;
  }
}

// The ssget mode: the part before a colon, without leading "+", "." and "_", trimmed, upper-cased.
std::string reduce_mode(std::string_view text) {
  text = text.substr(0, text.find(':'));
  while (!text.empty() && (text.front() == '+' || text.front() == '.' || text.front() == '_')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return upper(text);
}

bool is_filter_list(const Value& v) {
  return v.is_cons() && v.car().is_cons() && v.car().car().tag() == Tag::Int;
}

Value nil_answer() { return Value::nil(); }

}  // namespace

OrvoBridge::OrvoBridge(document::Document& doc) : document_(&doc) {}

OrvoBridge::OrvoBridge(document::Document& doc, document::SharedDocuments documents, HeldLockSlot held_lock,
                       std::shared_ptr<RequestLink> link)
    : document_(&doc), link_(std::move(link)), held_lock_(std::move(held_lock)), documents_(std::move(documents)) {}

// --- Entities ---

LispResult OrvoBridge::entmake(Value list) {
  const DocumentLock lock = lock_document();
  document::Document& doc = *document_;
  const ent::EntityId id = doc.next_entity_id();
  auto built = build_entity(id, list);
  if (!built) return tl::make_unexpected(fail(built.error()));
  std::unique_ptr<ent::Entity> e = std::move(*built);
  e->properties_mut().layer = group_text(list, 8).value_or("0");
  // A list without group 370 describes a ByLayer lineweight, as in a DXF file; the kinds'
  // constructors default to 0.00 mm, which would not survive an entget/entmake round trip.
  e->properties_mut().lineweight = -1.0f;
  apply_common_pairs(e->properties_mut(), list);
  // A block reference carries the cached contents that drawing and picking read.
  if (auto* in = ent::entity_cast<ent::Insert>(*e)) document::refresh_insert_caches(*in, doc.blocks);
  doc.add_entity(std::move(e));
  return Value::ename(id.value);
}

LispResult OrvoBridge::entmakex(Value list) { return entmake(std::move(list)); }

LispResult OrvoBridge::entget(std::uint64_t id) {
  const DocumentLock lock = lock_document();
  const document::Document& doc = *document_;
  if (attribute_of_name(id)) {
    if (auto list = attribute_alist(doc, id)) return *list;
    return tl::make_unexpected(fail("no entity with that name"));
  }
  if (is_synthetic(id)) {
    if (auto list = synthetic_alist(doc, id)) return *list;
    return tl::make_unexpected(fail("no entity with that name"));
  }
  const ent::Entity* e = drawing_entity(doc, id);
  if (!e) return tl::make_unexpected(fail("no entity with that name"));
  const LayoutOwner lo = layout_and_owner(doc, e->properties());
  return entity_alist(*e, id, lo.layout, lo.owner);
}

LispResult OrvoBridge::entget_apps(std::uint64_t id, std::span<const std::string> apps) {
  const DocumentLock lock = lock_document();
  KIT_TRY_ASSIGN(Value list, entget(id));
  const ent::Entity* e = drawing_entity(*document_, id);
  if (!e) return list;
  std::vector<Value> blocks;
  for (const auto& group : e->properties().xdata) {
    const bool wanted = std::any_of(apps.begin(), apps.end(), [&](const std::string& a) {
      return a == "*" || (a.size() == group.app_name.size() && kit::ascii_upper(a) == kit::ascii_upper(group.app_name));
    });
    if (!wanted) continue;
    std::vector<Value> items{Value::str(group.app_name)};
    for (const auto& v : group.values) items.push_back(xdata_value(v));
    blocks.push_back(wirra::list_from_values(items));
  }
  if (blocks.empty()) return list;
  std::vector<Value> items;
  for (const Value* cell = &list; cell->is_cons(); cell = &cell->cdr()) items.push_back(cell->car());
  items.push_back(Value::cons(Value::integer(-3), wirra::list_from_values(blocks)));
  return wirra::list_from_values(items);
}

LispResult OrvoBridge::entmod(Value list) {
  const DocumentLock lock = lock_document();
  document::Document& doc = *document_;
  auto name = assoc_value(list, -1);
  if (!name || name->tag() != Tag::Ename) return tl::make_unexpected(fail("entmod: missing entity name"));
  const std::uint64_t id = name->as_ename();
  if (is_synthetic(id))
    return tl::make_unexpected(
        fail("entmod: this name belongs to a block definition, which Orvo reads but cannot modify in place"));
  auto type = group_text(list, 0);
  if (!type) return tl::make_unexpected(fail("entmod: missing entity type (group 0)"));
  doc.bump_epoch();
  if (!doc.entity(ent::EntityId{id})) return tl::make_unexpected(fail("entmod: entity not found"));
  ent::Entity* e = doc.entity_mut(ent::EntityId{id});
  if (auto layer = group_text(list, 8)) e->properties_mut().layer = *layer;
  apply_common_pairs(e->properties_mut(), list);
  modify_geometry(*e, upper(*type), list);
  if (auto* in = ent::entity_cast<ent::Insert>(*e)) document::refresh_insert_caches(*in, doc.blocks);
  doc.mark_dirty();
  return *name;
}

LispResult OrvoBridge::entdel(std::uint64_t id) {
  const DocumentLock lock = lock_document();
  if (is_synthetic(id))
    return tl::make_unexpected(
        fail("entdel: this name belongs to a block definition, which Orvo reads but cannot erase from"));
  if (!document_->remove_entity(ent::EntityId{id})) return tl::make_unexpected(fail("entdel: entity not found"));
  return Value::ename(id);
}

LispResult OrvoBridge::entlast() {
  const DocumentLock lock = lock_document();
  std::optional<std::uint64_t> best;
  for (const auto& [id, e] : document_->entities())
    if (!best || id.value > *best) best = id.value;
  return best ? Value::ename(*best) : Value::nil();
}

LispResult OrvoBridge::handent(std::string_view handle) {
  const DocumentLock lock = lock_document();
  const document::Document& doc = *document_;
  for (const auto& [id, e] : doc.entities())
    if (e->properties().handle == handle) return Value::ename(id.value);
  for (const auto& [name, def] : doc.blocks) {
    auto it = def.handle_index.find(std::string(handle));
    if (it == def.handle_index.end()) continue;
    if (block_member(doc, def, it->second))
      return Value::ename(synthetic_name(SyntheticKind::BlockMember, name, it->second));
  }
  return Value::nil();
}

const std::vector<std::uint64_t>& OrvoBridge::sorted_ids() {
  const document::Document& doc = *document_;
  if (!sorted_ids_built_ || sorted_ids_entity_count_ != doc.entities().size() || sorted_ids_id_counter_ != doc.epoch()) {
    sorted_ids_.clear();
    for (const auto& [id, e] : doc.entities()) sorted_ids_.push_back(id.value);
    std::sort(sorted_ids_.begin(), sorted_ids_.end());
    sorted_ids_entity_count_ = doc.entities().size();
    sorted_ids_id_counter_ = doc.epoch();
    sorted_ids_built_ = true;
  }
  return sorted_ids_;
}

LispResult OrvoBridge::entnext(std::optional<std::uint64_t> entity) {
  const DocumentLock lock = lock_document();
  const auto& ids = sorted_ids();
  if (!entity) return ids.empty() ? Value::nil() : Value::ename(ids.front());
  std::uint64_t n = *entity;
  // A block reference's attributes follow it, then the walk goes on after the reference.
  if (const auto ref = attribute_of_name(n)) {
    const ent::Entity* e = document_->entity(ent::EntityId{ref->insert_id});
    const auto* in = e ? ent::entity_cast<ent::Insert>(*e) : nullptr;
    if (!in) return Value::nil();
    if (ref->index + 1 < in->attributes.size()) return Value::ename(attribute_name(ref->insert_id, ref->index + 1));
    n = ref->insert_id;
  } else if (!is_synthetic(n)) {
    const ent::Entity* e = document_->entity(ent::EntityId{n});
    const auto* in = e ? ent::entity_cast<ent::Insert>(*e) : nullptr;
    if (in && !in->attributes.empty()) return Value::ename(attribute_name(n, 0));
  }
  if (is_synthetic(n)) {
    if (synthetic_kind(n) != SyntheticKind::BlockMember) return Value::nil();
    const auto* b = block_of_synthetic(*document_, n);
    if (!b) return Value::nil();
    const std::uint64_t limit = std::min<std::uint64_t>(b->entities.size(), kMaxMemberIndex);
    for (std::uint64_t q = synthetic_index(n) + 1; q < limit; ++q)
      if (block_member(*document_, *b, q)) return Value::ename(synthetic_name(SyntheticKind::BlockMember, b->name, q));
    return Value::nil();
  }
  auto it = std::lower_bound(ids.begin(), ids.end(), n);
  if (it == ids.end() || *it != n || std::next(it) == ids.end()) return Value::nil();
  return Value::ename(*std::next(it));
}

LispResult OrvoBridge::entupd(std::uint64_t entity) { return Value::ename(entity); }

// --- Selection sets ---

LispResult OrvoBridge::ssget(std::span<const Value> args) {
  const DocumentLock lock = lock_document();
  std::string mode;
  if (!args.empty() && args.front().tag() == Tag::Str) {
    mode = reduce_mode(args.front().as_str());
    args = args.subspan(1);
  }
  std::optional<Value> filter;
  for (const Value& a : args)
    if (is_filter_list(a)) filter = a;
  const document::Document& doc = *document_;
  const auto passes = [&](std::uint64_t id) {
    const ent::Entity* e = drawing_entity(doc, id);
    return e && entity_passes_filter(*e, filter);
  };
  std::vector<std::uint64_t> ids;
  if (mode.empty()) {
    while (true) {
      auto line = ask(InputKind::Selection, "Select objects: ", std::nullopt);
      if (!line) break;
      std::string_view text = *line;
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
      while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
      if (text.empty() || text == "+" || text == "-") break;
      if (text.front() == '+') text.remove_prefix(1);
      std::uint64_t id = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
      if (ec != std::errc() || end != text.data() + text.size()) break;
      if (passes(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
  } else if (mode == "W" || mode == "C") {
    if (args.size() < 2) return tl::make_unexpected(fail("ssget: W/C mode requires two points"));
    auto a = ssget_point(args[0]);
    if (!a) return tl::make_unexpected(fail(a.error()));
    auto b = ssget_point(args[1]);
    if (!b) return tl::make_unexpected(fail(b.error()));
    const auto lo = [](double p, double q) { return std::isnan(p) ? q : std::isnan(q) ? p : std::min(p, q); };
    const auto hi = [](double p, double q) { return std::isnan(p) ? q : std::isnan(q) ? p : std::max(p, q); };
    const XY min{lo(a->x, b->x), lo(a->y, b->y)}, max{hi(a->x, b->x), hi(a->y, b->y)};
    for (auto id : window_select(doc, filter, mode == "W" ? WindowMode::Window : WindowMode::Crossing, min, max))
      ids.push_back(id.value);
  } else if (mode == "I") {
    for (auto id : doc.selection)
      if (passes(id.value)) ids.push_back(id.value);
    std::sort(ids.begin(), ids.end());
  } else if (mode == "L") {
    std::optional<std::uint64_t> last;
    for (const auto& [id, e] : doc.entities())
      if (!e->properties().paper_space && (!last || id.value > *last)) last = id.value;
    if (last && passes(*last)) ids.push_back(*last);
  } else if (mode == "P") {
    for (auto id : previous_selection_)
      if (drawing_entity(doc, id)) ids.push_back(id);
  } else if (mode == "X") {
    for (const auto& [id, e] : doc.entities())
      if (entity_passes_filter(*e, filter)) ids.push_back(id.value);
    std::sort(ids.begin(), ids.end());
  } else {
    return tl::make_unexpected(fail("ssget: unsupported mode '" + mode + "'"));
  }
  if (ids.empty()) return Value::nil();
  previous_selection_ = ids;
  return Value::pickset(std::move(ids));
}

LispResult OrvoBridge::ssadd(std::uint64_t entity, std::optional<Value> set) {
  const DocumentLock lock = lock_document();
  if (set && set->tag() == Tag::Pickset) {
    auto& names = set->as_pickset()->names;
    if (std::find(names.begin(), names.end(), entity) == names.end()) names.push_back(entity);
    return *set;
  }
  // (ssadd) without an entity gives an empty set; the builtin passes 0 for the missing name.
  if (entity == 0) return Value::pickset({});
  return Value::pickset({entity});
}

LispResult OrvoBridge::ssdel(std::uint64_t entity, Value set) {
  const DocumentLock lock = lock_document();
  if (set.tag() != Tag::Pickset) return tl::make_unexpected(fail("ssdel: expected selection set"));
  auto& names = set.as_pickset()->names;
  auto it = std::find(names.begin(), names.end(), entity);
  if (it == names.end()) return Value::nil();
  names.erase(it);
  return set;
}

LispResult OrvoBridge::sslength(Value set) {
  const DocumentLock lock = lock_document();
  if (set.tag() != Tag::Pickset) return tl::make_unexpected(fail("sslength: expected selection set"));
  return Value::integer(static_cast<std::int32_t>(set.as_pickset()->names.size()));
}

LispResult OrvoBridge::sssetfirst(std::optional<Value>, std::optional<Value>) { return nil_answer(); }

// --- Symbol tables ---

LispResult OrvoBridge::tblnext(std::string_view table, bool rewind) {
  const DocumentLock lock = lock_document();
  const std::string t = upper(table);
  if (rewind || !tblnext_table_ || *tblnext_table_ != t) tblnext_position_ = 0;
  const auto names = table_record_names(*document_, t);
  if (tblnext_position_ >= names.size()) {
    tblnext_table_.reset();
    return Value::nil();
  }
  auto record = table_record(*document_, t, names[tblnext_position_]);
  tblnext_table_ = t;
  ++tblnext_position_;
  return record ? *record : Value::nil();
}

LispResult OrvoBridge::tblsearch(std::string_view table, std::string_view name) {
  const DocumentLock lock = lock_document();
  auto record = table_record(*document_, upper(table), name);
  return record ? *record : Value::nil();
}

LispResult OrvoBridge::tblobjname(std::string_view, std::string_view) { return nil_answer(); }

LispResult OrvoBridge::layoutlist() {
  const DocumentLock lock = lock_document();
  std::vector<Value> names;
  for (const auto& l : document_->layouts)
    if (l.name != "Model") names.push_back(Value::str(l.name));
  return wirra::list_from_values(names);
}

LispResult OrvoBridge::vports() {
  const DocumentLock lock = lock_document();
  return wirra::list_from_values(
      {wirra::list_from_values({Value::real(0.0), Value::real(0.0), Value::real(1.0), Value::real(1.0)})});
}

// --- Dictionaries and display: nothing to answer here ---

LispResult OrvoBridge::namedobjdict() { return tl::make_unexpected(unavailable("namedobjdict")); }
LispResult OrvoBridge::dictsearch(std::uint64_t, std::string_view) { return nil_answer(); }
LispResult OrvoBridge::dictnext(std::uint64_t, std::optional<std::string_view>) { return nil_answer(); }
LispResult OrvoBridge::dictadd(std::uint64_t, std::string_view, std::uint64_t) {
  const DocumentLock lock = lock_document();
  return tl::make_unexpected(unavailable("dictadd"));
}
LispResult OrvoBridge::dictremove(std::uint64_t, std::string_view) { return nil_answer(); }
LispResult OrvoBridge::redraw(std::uint64_t, std::int32_t) { return nil_answer(); }
LispResult OrvoBridge::grdraw(wirra::HostPoint, wirra::HostPoint, std::optional<std::int32_t>, bool) {
  const DocumentLock lock = lock_document();
  return nil_answer();
}
LispResult OrvoBridge::grtext(std::optional<std::int32_t>, std::string_view, bool) { return nil_answer(); }
LispResult OrvoBridge::grread(bool, bool, std::optional<std::int32_t>) { return nil_answer(); }
LispResult OrvoBridge::osnap(wirra::HostPoint, std::string_view) { return nil_answer(); }
LispResult OrvoBridge::menucmd(std::string_view) { return nil_answer(); }
LispResult OrvoBridge::help(std::optional<std::string_view>, std::optional<std::string_view>,
                            std::optional<std::string_view>) {
  return nil_answer();
}
LispResult OrvoBridge::layout(std::optional<std::string_view>) { return nil_answer(); }
LispResult OrvoBridge::getcfg(std::string_view) { return nil_answer(); }
LispResult OrvoBridge::setcfg(std::string_view, std::string_view) { return nil_answer(); }

// --- Commands ---

LispResult OrvoBridge::command(std::span<const Value> args) {
  const DocumentLock lock = lock_document();
  return run_command(*this, args);
}
LispResult OrvoBridge::command_s(std::span<const Value> args) { return command(args); }

// --- The lock and the main thread ---

DocumentLock::~DocumentLock() {
  if (bridge_) bridge_->release_lock();
}

DocumentLock OrvoBridge::lock_document() {
  if (!held_lock_ || !documents_) return DocumentLock();
  if (held_lock_->lock()->has_value()) return DocumentLock();
  retake_lock();
  return DocumentLock(this);
}

void OrvoBridge::release_lock() {
  if (!held_lock_) return;
  auto slot = held_lock_->lock();
  slot->reset();
}

bool OrvoBridge::holds_lock() const { return held_lock_ && held_lock_->lock()->has_value(); }

void OrvoBridge::retake_lock() {
  if (!held_lock_ || !documents_) return;
  auto guard = documents_->write();
  document::Document* active = guard->active_document();
  document_ = active ? active : &detached_document();
  *held_lock_->lock() = std::move(guard);
}

std::optional<std::string> OrvoBridge::ask(InputKind kind, std::string_view prompt,
                                           std::optional<wirra::HostPoint> base) {
  if (!link_) return std::nullopt;
  // The lock goes before the request, so the main thread never waits for it when it reacts.
  const bool held = holds_lock();
  release_lock();
  std::optional<std::string> answer;
  if (link_->events.send(LispEvent{LispEvent::Input{kind, std::string(prompt), base}})) {
    auto answers = link_->answers.lock();
    if (auto a = answers->recv()) answer = std::move(*a);
  }
  if (held) retake_lock();
  return answer;
}

LispResult OrvoBridge::undo_redo(bool redo) {
  if (!link_) return Value::nil();
  const bool held = holds_lock();
  release_lock();
  if (link_->events.send(LispEvent{LispEvent::UndoRedo{redo}})) {
    auto answers = link_->answers.lock();
    (void)answers->recv();
  }
  if (held) retake_lock();
  return Value::nil();
}

}  // namespace orvo::core::lisp
