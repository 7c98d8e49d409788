#include <orvo/core/lisp/alist_readers.hpp>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kRadToDeg = 57.29577951308232;

bool is_pair_with_code(const Value& element, std::int32_t& code) {
  if (!element.is_cons() || element.car().tag() != Tag::Int) return false;
  code = element.car().as_int();
  return true;
}

std::optional<XY> point_of(const Value& v) {
  if (!v.is_cons() || !v.car().is_number() || !v.cdr().is_cons() || !v.cdr().car().is_number()) return std::nullopt;
  return XY{v.car().number(), v.cdr().car().number()};
}

}  // namespace

std::optional<Value> assoc_value(const Value& list, std::int32_t code) {
  for (const Value* cell = &list; cell->is_cons(); cell = &cell->cdr()) {
    std::int32_t c = 0;
    if (is_pair_with_code(cell->car(), c) && c == code) return cell->car().cdr();
  }
  return std::nullopt;
}

std::optional<double> group_real(const Value& list, std::int32_t code) {
  auto v = assoc_value(list, code);
  if (!v || !v->is_number()) return std::nullopt;
  return v->number();
}

std::optional<double> group_angle_degrees(const Value& list, std::int32_t code) {
  auto r = group_real(list, code);
  if (!r) return std::nullopt;
  return *r * kRadToDeg;
}

std::optional<std::int32_t> group_int(const Value& list, std::int32_t code) {
  auto v = assoc_value(list, code);
  if (!v || v->tag() != Tag::Int) return std::nullopt;
  return v->as_int();
}

std::optional<std::string> group_text(const Value& list, std::int32_t code) {
  auto v = assoc_value(list, code);
  if (!v || v->tag() != Tag::Str) return std::nullopt;
  return std::string(v->as_str());
}

std::optional<XY> group_point2(const Value& list, std::int32_t code) {
  auto v = assoc_value(list, code);
  if (!v) return std::nullopt;
  return point_of(*v);
}

kit::Result<XY, std::string> parse_point_value(const std::optional<Value>& value) {
  if (!value || !value->is_cons()) return tl::make_unexpected(std::string("expected point (x y [z])"));
  if (!value->car().is_number()) return tl::make_unexpected(std::string("bad point x"));
  if (!value->cdr().is_cons()) return tl::make_unexpected(std::string("bad point format"));
  if (!value->cdr().car().is_number()) return tl::make_unexpected(std::string("bad point y"));
  return XY{value->car().number(), value->cdr().car().number()};
}

void apply_common_pairs(ent::EntityProperties& p, const Value& list) {
  if (auto n = group_int(list, 62)) {
    if (*n == 0) p.color = ent::ColorByBlock{};
    else if (*n == 256) p.color = ent::ColorByLayer{};
    else p.color = ent::ColorIndex{static_cast<std::uint8_t>(*n & 0xFF)};
  }
  if (auto n = group_int(list, 420)) {
    const auto u = static_cast<std::uint32_t>(*n);
    p.color = ent::ColorRgb{static_cast<std::uint8_t>((u >> 16) & 0xFF), static_cast<std::uint8_t>((u >> 8) & 0xFF),
                            static_cast<std::uint8_t>(u & 0xFF)};
  }
  if (auto s = group_text(list, 6)) p.linetype = *s;
  if (auto r = group_real(list, 48)) p.linetype_scale = *r;
  if (auto r = group_real(list, 39)) p.thickness = *r;
  if (auto w = group_int(list, 370); w && *w >= 0) p.lineweight = static_cast<float>(*w) / 100.0f;
  if (auto n = group_int(list, 67)) p.paper_space = *n != 0;
  if (auto n = group_int(list, 60)) p.visible = *n == 0;
}

std::vector<ent::PolylineVertex> lwpolyline_vertices(const Value& list) {
  std::vector<ent::PolylineVertex> out;
  for (const Value* cell = &list; cell->is_cons(); cell = &cell->cdr()) {
    std::int32_t code = 0;
    if (!is_pair_with_code(cell->car(), code)) continue;
    const Value& v = cell->car().cdr();
    if (code == 10) {
      if (auto p = point_of(v)) out.push_back(ent::PolylineVertex{p->x, p->y, 0.0, 0.0, 0.0});
    } else if (code == 42 && !out.empty()) {
      out.back().bulge = v.is_number() ? v.number() : 0.0;
    }
  }
  return out;
}

}  // namespace orvo::core::lisp
