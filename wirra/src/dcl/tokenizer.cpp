#include <wirra/dcl/token.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <unicode/uchar.h>

#include <charconv>
#include <cmath>
#include <optional>

namespace wirra::dcl {
namespace {

bool is_white_space(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0; }
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0; }
bool is_numeric(char32_t c) {
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}
bool is_alphanumeric(char32_t c) { return is_alphabetic(c) || is_numeric(c); }
bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Code-point cursor over the text that keeps line and column for token positions.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_.offset >= text_.size(); }
  TextPos pos() const { return pos_; }

  // The code point at the cursor (U+FFFD for an ill-formed sequence), and its byte length.
  kit::utf8::CodePoint peek() const { return peek_at(pos_.offset); }
  // The code point after the current one, or 0 at the end.
  char32_t peek_next() const {
    const auto cur = peek();
    return pos_.offset + cur.length < text_.size() ? peek_at(pos_.offset + cur.length).value : 0;
  }

  char32_t advance() {
    const auto cp = peek();
    pos_.offset += cp.length;
    if (cp.value == U'\n') {
      ++pos_.line;
      pos_.column = 1;
    } else {
      ++pos_.column;
    }
    return cp.value;
  }

  std::string_view slice(std::size_t from) const { return text_.substr(from, pos_.offset - from); }

 private:
  kit::utf8::CodePoint peek_at(std::size_t offset) const {
    auto cp = kit::utf8::next_code_point(text_, offset);
    if (cp) return *cp;
    return {kit::utf8::kReplacement, cp.error().length};
  }

  std::string_view text_;
  TextPos pos_;
};

DclToken punct(DclTokenKind kind, TextPos pos) {
  DclToken t;
  t.kind = kind;
  t.pos = pos;
  return t;
}

// A double-quoted string; the opening quote is at the cursor. An unterminated string runs to
// the end of the text.
DclToken read_string(Cursor& cur) {
  DclToken t;
  t.kind = DclTokenKind::String;
  t.pos = cur.pos();
  cur.advance();
  while (!cur.at_end()) {
    const char32_t c = cur.advance();
    if (c == U'"') break;
    if (c != U'\\') {
      kit::utf8::append(t.text, c);
      continue;
    }
    if (cur.at_end()) {   // a trailing backslash stays
      t.text += '\\';
      break;
    }
    const char32_t e = cur.advance();
    switch (e) {
      case U'n': t.text += '\n'; break;
      case U't': t.text += '\t'; break;
      default: kit::utf8::append(t.text, e); break;   // \" \\ and any other character alone
    }
  }
  return t;
}

// Decimal conversion of a run of digits and points. Syntax errors ("1.2.3") give nothing;
// magnitudes beyond a double saturate to infinity (or zero), as an ordinary conversion does.
std::optional<double> convert_number_run(std::string_view run) {
  double value = 0.0;
  const char* first = run.data();
  const char* last = run.data() + run.size();
  const auto res = std::from_chars(first, last, value, std::chars_format::fixed);
  if (res.ptr != last) return std::nullopt;
  if (res.ec == std::errc::result_out_of_range) {
    // Too large unless every digit before the point is zero.
    const std::string_view digits = run.front() == '-' ? run.substr(1) : run;
    const auto point = digits.find('.');
    const bool large = digits.substr(0, point).find_first_not_of('0') != std::string_view::npos;
    const double magnitude = large ? HUGE_VAL : 0.0;
    return run.front() == '-' ? -magnitude : magnitude;
  }
  if (res.ec != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace

std::string_view token_kind_name(DclTokenKind kind) {
  switch (kind) {
    case DclTokenKind::Ident: return "Ident";
    case DclTokenKind::String: return "String";
    case DclTokenKind::Number: return "Number";
    case DclTokenKind::LBrace: return "LBrace";
    case DclTokenKind::RBrace: return "RBrace";
    case DclTokenKind::Equals: return "Equals";
    case DclTokenKind::Semicolon: return "Semicolon";
    case DclTokenKind::Colon: return "Colon";
  }
  return "Token";
}

namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char32_t c : kit::utf8::decode(text)) {
    switch (c) {
      case U'"': out += "\\\""; break;
      case U'\\': out += "\\\\"; break;
      case U'\n': out += "\\n"; break;
      case U'\r': out += "\\r"; break;
      case U'\t': out += "\\t"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
          // Control characters are below 0xA0: at most two hex digits.
          constexpr std::string_view kHex = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
          out += '}';
        } else {
          kit::utf8::append(out, c);
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string DclToken::display() const {
  std::string out(token_kind_name(kind));
  switch (kind) {
    case DclTokenKind::Ident:
    case DclTokenKind::String:
      out += '(';
      out += quoted(text);
      out += ')';
      break;
    case DclTokenKind::Number:
      out += '(';
      out += kit::dbg(number);
      out += ')';
      break;
    case DclTokenKind::LBrace:
    case DclTokenKind::RBrace:
    case DclTokenKind::Equals:
    case DclTokenKind::Semicolon:
    case DclTokenKind::Colon:
      break;
  }
  return out;
}

TextPos end_position(std::string_view text) {
  Cursor cur(text);
  while (!cur.at_end()) cur.advance();
  return cur.pos();
}

std::vector<DclToken> tokenize_dcl(std::string_view text) {
  std::vector<DclToken> tokens;
  Cursor cur(text);
  while (!cur.at_end()) {
    const TextPos start = cur.pos();
    const char32_t c = cur.peek().value;
    const char32_t next = cur.peek_next();
    if (is_white_space(c)) {
      cur.advance();
    } else if (c == U'"') {
      tokens.push_back(read_string(cur));
    } else if ((c == U'-' && is_ascii_digit(next)) || is_ascii_digit(c)) {
      cur.advance();
      while (!cur.at_end() && (is_ascii_digit(cur.peek().value) || cur.peek().value == U'.')) cur.advance();
      if (auto value = convert_number_run(cur.slice(start.offset))) {
        DclToken t = punct(DclTokenKind::Number, start);
        t.number = *value;
        tokens.push_back(std::move(t));
      }
    } else if (c == U'/' && next == U'*') {
      cur.advance();
      cur.advance();
      while (!cur.at_end() && !(cur.peek().value == U'*' && cur.peek_next() == U'/')) cur.advance();
      if (!cur.at_end()) {
        cur.advance();
        cur.advance();
      }
    } else if (c == U'/' && next == U'/') {
      while (!cur.at_end() && cur.peek().value != U'\n') cur.advance();
    } else if (c == U'{' || c == U'}' || c == U'=' || c == U';' || c == U':') {
      cur.advance();
      const DclTokenKind kind = c == U'{'   ? DclTokenKind::LBrace
                                : c == U'}' ? DclTokenKind::RBrace
                                : c == U'=' ? DclTokenKind::Equals
                                : c == U';' ? DclTokenKind::Semicolon
                                            : DclTokenKind::Colon;
      tokens.push_back(punct(kind, start));
    } else if (is_alphabetic(c) || c == U'_' || (c >= 0x80 && is_numeric(c))) {
      cur.advance();
      while (!cur.at_end()) {
        const char32_t d = cur.peek().value;
        if (!(is_alphanumeric(d) || d == U'-' || d == U'_')) break;
        cur.advance();
      }
      DclToken t = punct(DclTokenKind::Ident, start);
      t.text = std::string(cur.slice(start.offset));
      tokens.push_back(std::move(t));
    } else {
      cur.advance();   // '@', ',', '(', '#', a lone '-' or '/', a byte-order mark, ...
    }
  }
  return tokens;
}

}  // namespace wirra::dcl
