#include <wirra/reader/reader.hpp>

#include <wirra/interp/interp.hpp>
#include <wirra/interp/list.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace wirra {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_delimiter(char c) {
  return is_space(c) || c == '"' || c == '\'' || c == '(' || c == ')' || c == ',' || c == ';' || c == '`';
}

LispError syntax(const char* text) { return LispError::syntax(text); }

// Leaves depth as it was on every exit of read_form.
struct DepthGuard {
  Reader& r;
  explicit DepthGuard(Reader& reader) : r(reader) { ++r.depth; }
  ~DepthGuard() { --r.depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

LispResult read_string(Reader& r) {
  const std::string_view s = r.source;
  std::string out;
  while (r.position < s.size()) {
    const char c = s[r.position];
    if (c == '"') {
      ++r.position;
      return Value::str(std::move(out));
    }
    if (c != '\\') {
      // Copy one whole UTF-8 sequence (or one stray byte).
      std::size_t len = 1;
      if (auto cp = kit::utf8::next_code_point(s, r.position)) len = cp->length;
      out.append(s.substr(r.position, len));
      r.position += len;
      continue;
    }
    if (r.position + 1 >= s.size()) return kit::Err(syntax("unterminated string escape"));
    const char e = s[r.position + 1];
    r.position += 2;
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'e': out += '\x1b'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      default:
        if (e >= '0' && e <= '7') {
          std::uint32_t code = static_cast<std::uint32_t>(e - '0');
          for (int k = 0; k < 2 && r.position < s.size() && s[r.position] >= '0' && s[r.position] <= '7'; ++k) {
            code = code * 8 + static_cast<std::uint32_t>(s[r.position] - '0');
            ++r.position;
          }
          kit::utf8::append(out, static_cast<char32_t>(code));
        } else {
          // Not an escape: the backslash and the whole character stay.
          out += '\\';
          std::size_t len = 1;
          if (auto cp = kit::utf8::next_code_point(s, r.position - 1)) len = cp->length;
          out.append(s.substr(r.position - 1, len));
          r.position += len - 1;
        }
        break;
    }
  }
  return kit::Err(syntax("unterminated string"));
}

bool float_chars_only(std::string_view token) {
  bool digit = false;
  for (char c : token) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E') {
      return false;
    }
  }
  return digit;
}

// Standard decimal syntax only (no inf/nan words); magnitudes beyond the range give infinity.
std::optional<double> parse_decimal(std::string_view text) {
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  if (body.empty() || !((body.front() >= '0' && body.front() <= '9') || body.front() == '.')) return std::nullopt;
  if (auto v = kit::parse_f64(text)) return v;
  // parse_f64 refuses values too large for a double: those read as infinity.
  double sign = (!text.empty() && text.front() == '-') ? -1.0 : 1.0;
  double value = 0.0;
  const char* first = body.data();
  const char* last = body.data() + body.size();
  auto res = std::from_chars(first, last, value);
  if (res.ec == std::errc::result_out_of_range && res.ptr == last) return sign * HUGE_VAL;
  return std::nullopt;
}

std::optional<double> read_real(std::string_view token) {
  if (auto v = parse_decimal(token)) return v;
  std::string rewritten(token);
  if (rewritten.starts_with("-.")) {
    rewritten = "-0." + rewritten.substr(2);
  } else if (rewritten.starts_with("+.")) {
    rewritten = "0." + rewritten.substr(2);
  } else if (rewritten.starts_with(".")) {
    rewritten = "0." + rewritten.substr(1);
  }
  if (rewritten.ends_with(".")) rewritten += '0';
  return parse_decimal(rewritten);
}

Value read_atom(Reader& r) {
  const std::size_t start = r.position;
  while (r.position < r.source.size() && !is_delimiter(r.source[r.position])) ++r.position;
  const std::string_view token = r.source.substr(start, r.position - start);
  if (token.size() == 1) {
    const char c = token[0];
    if (c == '+' || c == '-' || c == '.') return r.interp->symbol(token);
    if (c >= '0' && c <= '9') return Value::integer(c - '0');
  }
  if (token == "...") return r.interp->symbol(token);
  {
    std::string_view digits = token;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    bool all_digits = !digits.empty();
    for (char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
    if (all_digits) {
      if (auto i = kit::parse_int<std::int32_t>(token)) return Value::integer(*i);
    }
  }
  if (float_chars_only(token)) {
    if (auto x = read_real(token)) return Value::real(*x);
  }
  if (token == "t" || token == "T") return Value::t();
  if (token.size() == 3 && (token[0] == 'n' || token[0] == 'N') && (token[1] == 'i' || token[1] == 'I') &&
      (token[2] == 'l' || token[2] == 'L')) {
    return Value::nil();
  }
  return r.interp->symbol(token);
}

LispResult read_list(Reader& r) {
  std::vector<Value> items;
  for (;;) {
    if (!skip_blank(r)) return kit::Err(syntax("unterminated list"));
    const std::string_view s = r.source;
    const char c = s[r.position];
    if (c == ')') {
      ++r.position;
      return list_from_values(items);
    }
    if (c == '.') {
      const bool last = r.position + 1 >= s.size();
      const char n = last ? '\0' : s[r.position + 1];
      if (last || is_space(n) || n == '"' || n == '(' || n == ')' || n == ';') {
        ++r.position;
        skip_blank(r);
        KIT_TRY_ASSIGN(Value tail, read_form(r));
        if (!skip_blank(r) || s[r.position] != ')') return kit::Err(syntax("malformed dotted list"));
        ++r.position;
        return list_with_tail(items, std::move(tail));
      }
    }
    KIT_TRY_ASSIGN(Value item, read_form(r));
    items.push_back(std::move(item));
  }
}

LispResult prefixed(Reader& r, const char* head) {
  KIT_TRY_ASSIGN(Value x, read_form(r));
  return list_from_values({r.interp->symbol(head), std::move(x)});
}

}  // namespace

bool skip_blank(Reader& r) {
  const std::string_view s = r.source;
  while (r.position < s.size()) {
    const char c = s[r.position];
    if (is_space(c)) {
      ++r.position;
    } else if (c == ';' && r.position + 1 < s.size() && s[r.position + 1] == '|') {
      const std::size_t body = r.position + 2;
      const std::size_t end = body < s.size() ? s.find("|;", body) : std::string_view::npos;
      r.position = end == std::string_view::npos ? s.size() : end + 2;
    } else if (c == ';') {
      const std::size_t nl = s.find('\n', r.position);
      r.position = nl == std::string_view::npos ? s.size() : nl + 1;
    } else {
      return true;
    }
  }
  return false;
}

LispResult read_form(Reader& r) {
  if (r.depth >= kMaxReadDepth) return kit::Err(syntax("expression nesting too deep"));
  DepthGuard guard(r);
  if (!skip_blank(r)) return kit::Err(syntax("unexpected end of input"));
  const char c = r.source[r.position];
  switch (c) {
    case '"':
      ++r.position;
      return read_string(r);
    case '\'':
      ++r.position;
      return prefixed(r, "quote");
    case '`':
      ++r.position;
      return prefixed(r, "backquote");
    case ',':
      ++r.position;
      if (r.position < r.source.size() && r.source[r.position] == '@') {
        ++r.position;
        return prefixed(r, "comma-splice");
      }
      return prefixed(r, "comma");
    case '(':
      ++r.position;
      return read_list(r);
    case ')':
      return kit::Err(syntax("extra right paren on input"));
    default:
      return read_atom(r);
  }
}

kit::Result<std::vector<Value>, LispError> read_forms(std::string_view source, Interp& interp) {
  Reader r{source, &interp, 0, 0};
  std::vector<Value> forms;
  while (skip_blank(r)) {
    KIT_TRY_ASSIGN(Value form, read_form(r));
    forms.push_back(std::move(form));
  }
  return forms;
}

}  // namespace wirra
