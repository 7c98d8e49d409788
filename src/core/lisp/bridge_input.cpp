// OrvoBridge's input operations: one line asked of the main thread per request, the answer turned
// into a LISP value.

#include <orvo/core/lisp/orvo_bridge.hpp>

#include <wirra/interp/list.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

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

// Nested picking in the drawing area is not offered by this bridge yet: nothing is picked.
LispResult OrvoBridge::nentsel(std::string_view) { return Value::nil(); }
LispResult OrvoBridge::nentselp(std::string_view, std::optional<wirra::HostPoint>) { return Value::nil(); }

}  // namespace orvo::core::lisp
