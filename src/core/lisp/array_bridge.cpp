// ARRAY from LISP: independent copies of the named entities in a rectangular grid or around a
// centre, each on the current layer with the source's other properties.

#include <orvo/core/lisp/command_bridge.hpp>

#include <kit/text/utf8.hpp>

#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTwoPi = 6.283185307179586;
// More copies than this would only exhaust memory; such a call is refused before anything is made.
constexpr std::uint64_t kMaxCopies = 1'000'000;

std::uint64_t count_of(const Value& v) {
  const double n = std::max(1.0, v.number());
  if (std::isnan(n)) return 1;
  if (n >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(std::trunc(n));
}

std::vector<std::unique_ptr<ent::Entity>> templates_of(const document::Document& doc,
                                                       const std::vector<ent::EntityId>& ids) {
  std::vector<std::unique_ptr<ent::Entity>> out;
  for (const ent::EntityId id : ids)
    if (const ent::Entity* e = doc.entity(id)) out.push_back(e->clone_box());
  return out;
}

void add_copy(document::Document& doc, std::unique_ptr<ent::Entity> copy) {
  copy->set_id(doc.next_entity_id());
  copy->properties_mut().layer = doc.layers.current;
  doc.add_entity(std::move(copy));
}

// positions × templates, without overflow.
bool too_many(std::uint64_t positions, std::size_t templates) {
  return templates != 0 && positions > kMaxCopies / templates;
}

}  // namespace

BridgeResult array_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.empty()) return failure("command ARRAY: no entities selected");
  std::size_t i = 0;
  while (i < rest.size() && rest[i].tag() == Tag::Str && rest[i].as_str().empty()) ++i;
  rest = rest.subspan(i);
  if (rest.empty()) return failure("command ARRAY: need array type (R or P)");
  if (rest[0].tag() != Tag::Str) return failure("command ARRAY: expected R or P");
  const std::string mode = kit::utf8::to_upper(rest[0].as_str());
  const bool rectangular = mode == "R" || mode == "RECT" || mode == "RECTANGULAR";
  const bool polar = mode == "P" || mode == "POLAR";
  if (!rectangular && !polar) return failure("command ARRAY: unknown mode '" + mode + "', use R or P");

  if (rectangular) {
    std::vector<const Value*> numbers;
    for (const Value& v : rest.subspan(1))
      if (v.is_number()) numbers.push_back(&v);
    const std::uint64_t rows = numbers.size() > 0 ? count_of(*numbers[0]) : 1;
    const std::uint64_t columns = numbers.size() > 1 ? count_of(*numbers[1]) : 1;
    const double row_spacing = numbers.size() > 2 ? numbers[2]->number() : 0.0;
    const double column_spacing = numbers.size() > 3 ? numbers[3]->number() : 0.0;
    if (rows <= 1 && columns <= 1) return Value::nil();
    const auto templates = templates_of(doc, ids);
    if (templates.empty()) return Value::nil();
    if (rows > kMaxCopies || columns > kMaxCopies || too_many(rows * columns, templates.size()))
      return failure("command ARRAY: too many copies");
    for (std::uint64_t r = 0; r < rows; ++r)
      for (std::uint64_t c = 0; c < columns; ++c) {
        if (r == 0 && c == 0) continue;
        for (const auto& t : templates) {
          auto copy = t->clone_box();
          copy->translate(static_cast<double>(c) * column_spacing, static_cast<double>(r) * row_spacing);
          add_copy(doc, std::move(copy));
        }
      }
    return Value::nil();
  }

  if (rest.size() < 3) return failure("command ARRAY P: need center and count");
  const auto centre = value_to_point(rest[1]);
  if (!centre) return failure("command ARRAY P: invalid center");
  const std::uint64_t count = rest[2].is_number() ? count_of(rest[2]) : 2;
  const double fill = rest.size() > 3 && rest[3].is_number() ? rest[3].number() * kDegToRad : kTwoPi;
  if (count < 2) return Value::nil();
  const auto templates = templates_of(doc, ids);
  if (templates.empty()) return Value::nil();
  if (too_many(count, templates.size())) return failure("command ARRAY: too many copies");
  const double step = fill / static_cast<double>(count);
  for (std::uint64_t k = 1; k < count; ++k)
    for (const auto& t : templates) {
      auto copy = t->clone_box();
      copy->rotate(*centre, static_cast<double>(k) * step);
      add_copy(doc, std::move(copy));
    }
  return Value::nil();
}

}  // namespace orvo::core::lisp
