// The classic string builtins. Characters are code points throughout.

#include <wirra/builtins/handlers.hpp>

#include <wirra/builtins/wildcard.hpp>
#include <wirra/interp/args.hpp>
#include <wirra/interp/interp.hpp>

#include <kit/num_text.hpp>
#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <limits>

namespace wirra::builtins {
namespace {

[[nodiscard]] kit::Result<std::string_view, LispError> str_arg(std::span<const Value> args, std::size_t n) {
  const Value& v = n < args.size() ? args[n] : detail::nil_value();
  if (v.tag() != Tag::Str) return kit::Err(bad_argument("stringp ", v));
  return v.as_str();
}

// Byte offset of code point `index` (0-based) in `text`; text.size() past the end.
std::size_t offset_of(std::string_view text, std::size_t index) {
  std::size_t off = 0;
  for (std::size_t k = 0; k < index && off < text.size(); ++k) {
    auto cp = kit::utf8::next_code_point(text, off);
    off += cp ? cp->length : cp.error().length;
  }
  return off;
}

}  // namespace

LispResult ascii(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  if (s.empty()) return Value::integer(0);
  auto cp = kit::utf8::next_code_point(s, 0);
  return Value::integer(cp ? static_cast<std::int32_t>(cp->value) : static_cast<std::int32_t>(kit::utf8::kReplacement));
}

LispResult chr(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::int32_t n, int_arg(args, 0));
  const std::uint32_t m = static_cast<std::uint32_t>(n) & 0xFFFFU;
  if (m == 0) return Value::str("");
  if (m <= 255) {
    std::string out;
    kit::utf8::append(out, static_cast<char32_t>(m));
    return Value::str(std::move(out));
  }
  return Value::str(fmt::format("\\U+{:04X}", m));
}

LispResult strcat(Interp&, std::span<const Value> args) {
  std::string out;
  for (std::size_t k = 0; k < args.size(); ++k) {
    KIT_TRY_ASSIGN(std::string_view s, str_arg(args, k));
    out += s;
  }
  return Value::str(std::move(out));
}

LispResult strlen(Interp&, std::span<const Value> args) {
  std::size_t total = 0;
  for (std::size_t k = 0; k < args.size(); ++k) {
    KIT_TRY_ASSIGN(std::string_view s, str_arg(args, k));
    total += kit::utf8::code_point_count(s);
  }
  return Value::integer(kit::saturating_cast<std::int32_t>(total));
}

LispResult substr(Interp&, std::span<const Value> args) {
  if (args.size() < 2) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  if (args[1].tag() != Tag::Int) return kit::Err(LispError::argument("substr", "expected an integer start"));
  const std::int32_t start = args[1].as_int();
  if (start < 1) return kit::Err(LispError::msg("bad argument value: positive " + kit::disp(start)));
  const std::size_t chars = kit::utf8::code_point_count(s);
  if (static_cast<std::size_t>(start) > chars) return Value::str("");
  const std::size_t from = offset_of(s, static_cast<std::size_t>(start) - 1);
  if (args.size() < 3) return Value::str(s.substr(from));
  if (args[2].tag() != Tag::Int) return kit::Err(LispError::argument("substr", "expected an integer length"));
  const std::size_t len = args[2].as_int() < 0 ? 0 : static_cast<std::size_t>(args[2].as_int());
  const std::string_view rest = s.substr(from);
  return Value::str(rest.substr(0, offset_of(rest, len)));
}

LispResult strcase(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  const bool lower = args.size() > 1 && args[1].truthy();
  return Value::str(lower ? kit::utf8::to_lower(s) : kit::utf8::to_upper(s));
}

LispResult xstrcase(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  return Value::str(kit::utf8::to_upper(s));
}

LispResult itoa(Interp& interp, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  const Value& v = args[0];
  if (v.tag() == Tag::Int) return Value::str(kit::disp(v.as_int()));
  if (v.tag() == Tag::Sym) return kit::Err(LispError::msg("bad argument type: fixnump: " + interp.symbols.name(v.as_sym())));
  return kit::Err(bad_argument("fixnump: ", v));
}

LispResult atoi(Interp&, std::span<const Value> args) {
  if (args.empty()) return kit::Err(too_few_arguments());
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  std::size_t off = 0;
  while (off < s.size()) {
    auto cp = kit::utf8::next_code_point(s, off);
    if (!cp || !kit::uprops::is_white_space(cp->value)) break;
    off += cp->length;
  }
  bool negative = false;
  if (off < s.size() && (s[off] == '+' || s[off] == '-')) {
    negative = s[off] == '-';
    ++off;
  }
  std::int64_t value = 0;
  bool any = false;
  bool overflow = false;
  while (off < s.size() && s[off] >= '0' && s[off] <= '9') {
    any = true;
    if (!overflow) {
      value = value * 10 + (s[off] - '0');
      if (value > 2147483648LL) overflow = true;
    }
    ++off;
  }
  if (!any) return Value::integer(0);
  if (negative) value = -value;
  if (overflow || value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min()) {
    return Value::integer(negative ? -2147483647 : 2147483647);
  }
  return Value::integer(static_cast<std::int32_t>(value));
}

LispResult wcmatch(Interp&, std::span<const Value> args) {
  KIT_TRY_ASSIGN(std::string_view s, str_arg(args, 0));
  KIT_TRY_ASSIGN(std::string_view p, str_arg(args, 1));
  return Value::boolean(wcmatch_text(s, p));
}

}  // namespace wirra::builtins
