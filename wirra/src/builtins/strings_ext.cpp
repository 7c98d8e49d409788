// The vl- and acet- string builtins. Positions count code points from 0.

#include <wirra/builtins/handlers.hpp>

#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>
#include <wirra/interp/printer.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <map>

namespace wirra::builtins {
namespace {

[[nodiscard]] kit::Result<std::u32string, LispError> chars_arg(std::span<const Value> args, std::size_t n) {
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, n)));
  return kit::utf8::decode(s);
}

std::int32_t start_arg(std::span<const Value> args, std::size_t n) {
  return n < args.size() && args[n].tag() == Tag::Int ? args[n].as_int() : 0;
}

bool valid_code(std::int64_t c) { return c >= 0 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

LispError out_of_range(std::int64_t at) {
  return LispError::msg("bad argument value: string position out of range " + kit::disp(at));
}

// First index >= from where `pattern` occurs in `text`.
std::optional<std::size_t> find_chars(const std::u32string& text, const std::u32string& pattern, std::size_t from) {
  const auto at = text.find(pattern, from);
  if (at == std::u32string::npos) return std::nullopt;
  return at;
}

Value char_list(const std::u32string& s) {
  std::vector<Value> out;
  for (char32_t c : s) out.push_back(Value::integer(static_cast<std::int32_t>(c)));
  return list_from_values(out);
}

LispResult trim(std::span<const Value> args, bool left, bool right) {
  KIT_TRY_ASSIGN(std::u32string set, chars_arg(args, 0));
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 1));
  std::size_t b = 0;
  std::size_t e = s.size();
  auto in_set = [&](char32_t c) { return set.find(c) != std::u32string::npos; };
  if (left) {
    while (b < e && in_set(s[b])) ++b;
  }
  if (right) {
    while (e > b && in_set(s[e - 1])) --e;
  }
  return Value::str(kit::utf8::encode(s.substr(b, e - b)));
}

std::string replace_all(std::string_view s, std::string_view old, std::string_view with) {
  std::string out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t hit = s.find(old, at);
    if (hit == std::string_view::npos) break;
    out.append(s.substr(at, hit - at));
    out.append(with);
    at = hit + old.size();
  }
  out.append(s.substr(at));
  return out;
}

}  // namespace

LispResult vl_string_position(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::int32_t code, int_arg(args, 0));
  if (!valid_code(code)) return Value::nil();
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 1));
  const std::int32_t start = start_arg(args, 2);
  if (start < 0) return kit::Err(LispError::msg("bad argument value: non-negative: " + kit::disp(start)));
  const bool from_end = nth_arg(args, 3).truthy();
  const auto from = static_cast<std::size_t>(start);
  if (from >= s.size()) return Value::nil();
  const auto c = static_cast<char32_t>(code);
  const std::size_t at = from_end ? s.rfind(c) : s.find(c, from);
  if (at == std::u32string::npos || at < from) return Value::nil();
  return Value::integer(static_cast<std::int32_t>(at));
}

LispResult vl_string_search(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string pattern, chars_arg(args, 0));
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 1));
  if (pattern.empty()) return Value::integer(static_cast<std::int32_t>(s.size()));
  const std::int32_t start = std::max(0, start_arg(args, 2));
  if (static_cast<std::size_t>(start) > s.size()) return kit::Err(out_of_range(start));
  if (auto at = find_chars(s, pattern, static_cast<std::size_t>(start))) return Value::integer(static_cast<std::int32_t>(*at));
  return Value::nil();
}

LispResult vl_string_subst(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string with, chars_arg(args, 0));
  KIT_TRY_ASSIGN(std::u32string pattern, chars_arg(args, 1));
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 2));
  if (pattern.empty()) return Value::str(kit::utf8::encode(s + with));
  const std::int32_t start = std::max(0, start_arg(args, 3));
  if (static_cast<std::size_t>(start) > s.size()) return kit::Err(out_of_range(start));
  if (auto at = find_chars(s, pattern, static_cast<std::size_t>(start))) s.replace(*at, pattern.size(), with);
  return Value::str(kit::utf8::encode(s));
}

LispResult vl_string_mismatch(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string a, chars_arg(args, 0));
  KIT_TRY_ASSIGN(std::u32string b, chars_arg(args, 1));
  const auto start = static_cast<std::size_t>(std::max(0, start_arg(args, 2)));
  const bool fold = nth_arg(args, 3).truthy();
  const std::size_t n = std::min(a.size(), b.size());
  auto low = [&](char32_t c) { return fold && c >= U'A' && c <= U'Z' ? c + 32 : c; };
  for (std::size_t k = start; k < n; ++k) {
    if (low(a[k]) != low(b[k])) return Value::integer(static_cast<std::int32_t>(k));
  }
  return Value::integer(static_cast<std::int32_t>(n));
}

LispResult vl_string_trim(Interp&, std::span<const Value> args) { return trim(args, true, true); }
LispResult vl_string_left_trim(Interp&, std::span<const Value> args) { return trim(args, true, false); }
LispResult vl_string_right_trim(Interp&, std::span<const Value> args) { return trim(args, false, true); }

LispResult vl_string_to_list(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 0));
  return char_list(s);
}

LispResult vl_list_to_string(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  std::vector<Value> items;
  const Value* cur = &v;
  for (; cur->is_cons(); cur = &cur->cdr()) items.push_back(cur->car());
  if (!cur->is_nil()) return kit::Err(LispError::msg("bad list: " + print_to_string(interp, *cur, true)));
  std::u32string out;
  for (const Value& item : items) {
    if (item.tag() != Tag::Int) return kit::Err(LispError::argument("vl-list->string", "expected integer char codes"));
    if (valid_code(item.as_int())) out.push_back(static_cast<char32_t>(item.as_int()));
  }
  return Value::str(kit::utf8::encode(out));
}

LispResult vl_string_elt(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 0));
  const Value at = nth_arg(args, 1);
  if (at.tag() != Tag::Int) return kit::Err(LispError::argument("vl-string-elt", "expected an integer"));
  if (at.as_int() < 0) return kit::Err(LispError::msg("bad argument value: non-negative: " + kit::disp(at.as_int())));
  if (static_cast<std::size_t>(at.as_int()) >= s.size()) return kit::Err(out_of_range(at.as_int()));
  return Value::integer(static_cast<std::int32_t>(s[static_cast<std::size_t>(at.as_int())]));
}

LispResult vl_string_translate(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::u32string from, chars_arg(args, 0));
  KIT_TRY_ASSIGN(std::u32string to, chars_arg(args, 1));
  KIT_TRY_ASSIGN(std::u32string s, chars_arg(args, 2));
  std::map<char32_t, char32_t> mapping;
  for (std::size_t k = 0; k < from.size() && k < to.size(); ++k) mapping[from[k]] = to[k];
  for (char32_t& c : s) {
    if (auto it = mapping.find(c); it != mapping.end()) c = it->second;
  }
  return Value::str(kit::utf8::encode(s));
}

LispResult vl_prin1_to_string(Interp& interp, std::span<const Value> args) {
  return Value::str(print_to_string(interp, nth_arg(args, 0), true));
}

LispResult vl_princ_to_string(Interp& interp, std::span<const Value> args) {
  const Value v = nth_arg(args, 0);
  if (v.tag() == Tag::Real) return Value::str(shortest_real_text(v.as_real()));
  return Value::str(print_to_string(interp, v, false));
}

LispResult acet_str_format(Interp& interp, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string format, string_text(nth_arg(args, 0)));
  std::string out;
  for (std::size_t k = 0; k < format.size();) {
    const char c = format[k];
    if (c != '%' || k + 1 >= format.size()) {
      out += c;
      ++k;
      continue;
    }
    const char next = format[k + 1];
    if (next == '%') {
      out += '%';
      k += 2;
    } else if (next >= '0' && next <= '9') {
      std::size_t end = k + 1;
      std::uint64_t n = 0;
      while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
        n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(format[end] - '0'), 1u << 30);
        ++end;
      }
      if (n >= 1 && n < args.size()) print_value(interp, out, args[n], false);
      k = end;
    } else {
      out += '%';
      ++k;
    }
  }
  return Value::str(std::move(out));
}

LispResult acet_str_replace(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string old, string_text(nth_arg(args, 0)));
  KIT_TRY_ASSIGN(std::string with, string_text(nth_arg(args, 1)));
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, 2)));
  if (old.empty()) return Value::str(std::move(s));
  return Value::str(replace_all(s, old, with));
}

LispResult acet_str_to_list(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string delim, string_text(nth_arg(args, 0)));
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, 1)));
  if (s.empty()) return Value::nil();
  if (delim.empty()) return list_from_values({Value::str(std::move(s))});
  std::vector<Value> pieces;
  std::size_t at = 0;
  for (;;) {
    const std::size_t hit = s.find(delim, at);
    if (hit == std::string::npos) break;
    pieces.push_back(Value::str(std::string_view(s).substr(at, hit - at)));
    at = hit + delim.size();
  }
  pieces.push_back(Value::str(std::string_view(s).substr(at)));
  return list_from_values(pieces);
}

LispResult acet_str_space_trim(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string s, string_text(nth_arg(args, 0)));
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return Value::str("");
  const auto e = s.find_last_not_of(' ');
  return Value::str(std::string_view(s).substr(b, e - b + 1));
}

LispResult acet_str_equal(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string a, string_text(nth_arg(args, 0)));
  KIT_TRY_ASSIGN(std::string b, string_text(nth_arg(args, 1)));
  if (nth_arg(args, 2).truthy()) return Value::boolean(a == b);
  return Value::boolean(kit::utf8::to_lower(a) == kit::utf8::to_lower(b));
}

}  // namespace wirra::builtins
