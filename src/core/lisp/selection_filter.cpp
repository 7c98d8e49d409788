#include <orvo/core/lisp/selection_filter.hpp>

#include <orvo/core/lisp/entity_alist.hpp>

#include <wirra/builtins/wildcard.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

std::string_view trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::int32_t colour_number(const ent::EntityColor& c) {
  if (std::holds_alternative<ent::ColorByBlock>(c)) return 0;
  if (const auto* i = std::get_if<ent::ColorIndex>(&c)) return i->index;
  return 256;
}

}  // namespace

bool filter_text_matches(std::string_view text, std::string_view pattern) {
  const std::string upper_text = kit::utf8::to_upper(text);
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = pattern.find(',', start);
    const std::string_view piece_raw =
        pattern.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    const std::string piece = kit::utf8::to_upper(trim(piece_raw));
    const bool matched = !piece.empty() && piece.front() == '~'
                             ? !wirra::wildcard_match(upper_text, std::string_view(piece).substr(1))
                             : wirra::wildcard_match(upper_text, piece);
    if (matched) return true;
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
}

bool entity_passes_filter(const ent::Entity& e, const std::optional<Value>& filter) {
  if (!filter) return true;
  const ent::EntityProperties& p = e.properties();
  if (auto s = group_text(*filter, 0); s && !filter_text_matches(dxf_type_name(e), *s)) return false;
  if (auto s = group_text(*filter, 8); s && !filter_text_matches(p.layer, *s)) return false;
  if (auto s = group_text(*filter, 6); s && !filter_text_matches(linetype_name_of(p), *s)) return false;
  if (auto n = group_int(*filter, 62); n && colour_number(p.color) != *n) return false;
  if (auto n = group_int(*filter, 67); n && *n != (p.paper_space ? 1 : 0)) return false;
  return true;
}

kit::Result<XY, std::string> ssget_point(const Value& v) {
  if (!v.is_cons()) return tl::make_unexpected(std::string("ssget: expected point"));
  if (!v.car().is_number()) return tl::make_unexpected(std::string("ssget: bad point"));
  if (!v.cdr().is_cons()) return tl::make_unexpected(std::string("ssget: bad point format"));
  if (!v.cdr().car().is_number()) return tl::make_unexpected(std::string("ssget: bad point"));
  return XY{v.car().number(), v.cdr().car().number()};
}

std::vector<ent::EntityId> window_select(const document::Document& doc, const std::optional<Value>& filter,
                                         WindowMode mode, XY min, XY max) {
  std::vector<ent::EntityId> out;
  const ent::Point2 lo{min.x, min.y}, hi{max.x, max.y};
  for (const auto& [id, e] : doc.entities()) {
    if (e->properties().paper_space || !entity_passes_filter(*e, filter)) continue;
    const bool in = mode == WindowMode::Window ? e->inside_window(lo, hi) : e->crosses_window(lo, hi);
    if (in) out.push_back(id);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace orvo::core::lisp
