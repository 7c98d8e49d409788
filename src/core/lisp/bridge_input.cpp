// OrvoBridge's input operations: one line asked of the main thread per request, the answer turned
// into a LISP value.

#include <orvo/core/lisp/orvo_bridge.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/nested_pick.hpp>
#include <orvo/core/lisp/entity_alist.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <algorithm>

namespace orvo::core::lisp {
namespace {

using wirra::LispError;
using wirra::LispResult;
using wirra::Value;

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::optional<double> parse_real(std::string_view s) {
  if (s.empty()) return std::nullopt;
  double v = 0.0;
  std::string_view body = s;
  if (body.front() == '+') body.remove_prefix(1);
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return v;
}

std::optional<std::int32_t> parse_int(std::string_view s) {
  std::string_view body = s;
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  if (body.empty() || (body.front() == '-' && body.size() == 1)) return std::nullopt;
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
  return v;
}

LispResult point_answer(const std::optional<std::string>& answer) {
  std::vector<std::string_view> pieces;
  std::string_view text = trim(answer.value_or(""));
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',' || text[i] == ' ') {
      if (i > start) pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (pieces.size() < 2) return Value::nil();
  auto x = parse_real(pieces[0]);
  if (!x) return tl::make_unexpected(LispError::msg("bad point x"));
  auto y = parse_real(pieces[1]);
  if (!y) return tl::make_unexpected(LispError::msg("bad point y"));
  return wirra::list_from_values({Value::real(*x), Value::real(*y), Value::real(0.0)});
}

LispResult real_answer(const std::optional<std::string>& answer) {
  auto v = parse_real(trim(answer.value_or("")));
  return v ? Value::real(*v) : Value::nil();
}

}  // namespace

LispResult OrvoBridge::getkword(std::string_view prompt) {
  return Value::str(kit::utf8::to_upper(trim(ask(InputKind::Keyword, prompt, std::nullopt).value_or(""))));
}

LispResult OrvoBridge::getstring(std::string_view prompt, bool) {
  return Value::str(trim(ask(InputKind::String, prompt, std::nullopt).value_or("")));
}

LispResult OrvoBridge::getint(std::string_view prompt) {
  auto v = parse_int(trim(ask(InputKind::Integer, prompt, std::nullopt).value_or("")));
  return v ? Value::integer(*v) : Value::nil();
}

LispResult OrvoBridge::getreal(std::string_view prompt) { return real_answer(ask(InputKind::Real, prompt, std::nullopt)); }

LispResult OrvoBridge::getdist(std::string_view prompt, std::optional<wirra::HostPoint> base) {
  return real_answer(ask(InputKind::Distance, prompt, base));
}

LispResult OrvoBridge::getangle(std::string_view prompt, std::optional<wirra::HostPoint> base) {
  return real_answer(ask(InputKind::Angle, prompt, base));
}

LispResult OrvoBridge::getorient(std::string_view prompt, std::optional<wirra::HostPoint> base) {
  return real_answer(ask(InputKind::Angle, prompt, base));
}

LispResult OrvoBridge::getpoint(std::string_view prompt, std::optional<wirra::HostPoint> base) {
  return point_answer(ask(InputKind::Point, prompt, base));
}

LispResult OrvoBridge::getcorner(std::string_view prompt, wirra::HostPoint base) {
  return point_answer(ask(InputKind::Corner, prompt, base));
}

LispResult OrvoBridge::entsel(std::string_view prompt) {
  std::string_view text = trim(ask(InputKind::Entity, prompt, std::nullopt).value_or(""));
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::uint64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return Value::nil();
  return wirra::list_from_values(
      {Value::ename(id), wirra::list_from_values({Value::real(0.0), Value::real(0.0), Value::real(0.0)})});
}

LispResult OrvoBridge::nentsel(std::string_view prompt) { return pick_nested(prompt, std::nullopt, false); }

LispResult OrvoBridge::nentselp(std::string_view prompt, std::optional<wirra::HostPoint> point) {
  return pick_nested(prompt, point, true);
}

LispResult OrvoBridge::pick_nested(std::string_view prompt, std::optional<wirra::HostPoint> given, bool four_columns) {
  namespace ent = cad::entities;
  kit::Vec2 p;
  if (given) {
    p = {given->x, given->y};
  } else {
    auto answer = point_answer(ask(InputKind::Point, prompt, std::nullopt));
    if (!answer || !answer->is_cons()) return Value::nil();
    p = {answer->car().number(), answer->cdr().car().number()};
  }
  const DocumentLock lock = lock_document();
  const document::Document& doc = *document_;
  double tolerance = 1e-6;
  if (const auto extents = doc.compute_extents()) {
    const double d = std::hypot(extents->max.x - extents->min.x, extents->max.y - extents->min.y);
    if (std::isfinite(d) && d > 0.0) tolerance = std::max(d * 0.0001, 1e-9);
  }
  const auto picked = doc.pick_entities(p, tolerance, !doc.layout().is_model);
  if (picked.empty()) return Value::nil();
  const ent::EntityId id = picked.back();
  const Value point = wirra::list_from_values({Value::real(p.x), Value::real(p.y), Value::real(0.0)});
  const ent::Entity* e = doc.entity(id);
  if (const auto* in = e ? ent::entity_cast<ent::Insert>(*e) : nullptr) {
    // Attributes lie over the block's contents: the last stored is on top.
    for (std::size_t i = in->attributes.size(); i-- > 0;) {
      const ent::Bounds2D b = in->attributes[i].bounds();
      if (p.x >= b.min.x - tolerance && p.x <= b.max.x + tolerance && p.y >= b.min.y - tolerance &&
          p.y <= b.max.y + tolerance)
        return wirra::list_from_values({Value::ename(attribute_name(id.value, i)), point});
    }
    const double r = in->rotation * 0.017453292519943295;
    document::BlockFrame frame;
    frame.x_axis = {std::cos(r) * in->x_scale, std::sin(r) * in->x_scale};
    frame.y_axis = {-std::sin(r) * in->y_scale, std::cos(r) * in->y_scale};
    frame.origin = in->insertion_point;
    if (auto hit = document::pick_nested_in_block(doc, in->block_name, frame, p, tolerance, 0)) {
      const auto& f = hit->frame;
      const auto row = [](double a, double b, double c) {
        return wirra::list_from_values({Value::real(a), Value::real(b), Value::real(c)});
      };
      Value matrix;
      if (four_columns) {
        const auto row4 = [](double a, double b, double c, double d) {
          return wirra::list_from_values({Value::real(a), Value::real(b), Value::real(c), Value::real(d)});
        };
        matrix = wirra::list_from_values({row4(f.x_axis.x, f.y_axis.x, 0.0, f.origin.x),
                                          row4(f.x_axis.y, f.y_axis.y, 0.0, f.origin.y), row4(0.0, 0.0, 1.0, 0.0),
                                          row4(0.0, 0.0, 0.0, 1.0)});
      } else {
        matrix = wirra::list_from_values({row(f.x_axis.x, f.x_axis.y, 0.0), row(f.y_axis.x, f.y_axis.y, 0.0),
                                          row(0.0, 0.0, 1.0), row(f.origin.x, f.origin.y, 0.0)});
      }
      std::vector<Value> containers;
      for (const ent::EntityId c : hit->path) containers.push_back(Value::ename(c.value));
      if (containers.empty() || containers.back().as_ename() != id.value) containers.push_back(Value::ename(id.value));
      return wirra::list_from_values(
          {Value::ename(hit->leaf.value), point, matrix, wirra::list_from_values(containers)});
    }
  }
  return wirra::list_from_values({Value::ename(id.value), point});
}

}  // namespace orvo::core::lisp
