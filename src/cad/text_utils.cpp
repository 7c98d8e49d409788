#include <orvo/cad/text_utils.hpp>

#include <orvo/cad/field.hpp>
#include <orvo/core/document/text_utils.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <array>
#include <utility>

namespace orvo::cad::text_utils {

namespace {

struct Repair {
  char32_t first, second, result;
};

// What the second byte of a letter's UTF-8 form becomes when read as Windows-1252 (and, for
// Ö, Ü, Ä and Ç, as ISO-8859-1), applied in this order.
constexpr std::array<Repair, 18> kRepairs{{
    {0x00C4, 0x017E, 0x011E}, {0x00C4, 0x0178, 0x011F}, {0x00C5, 0x017E, 0x015E}, {0x00C5, 0x0178, 0x015F},
    {0x00C4, 0x00B0, 0x0130}, {0x00C4, 0x00B1, 0x0131}, {0x00C3, 0x0096, 0x00D6}, {0x00C3, 0x2013, 0x00D6},
    {0x00C3, 0x00B6, 0x00F6}, {0x00C3, 0x0153, 0x00DC}, {0x00C3, 0x009C, 0x00DC}, {0x00C3, 0x00BC, 0x00FC},
    {0x00C3, 0x201E, 0x00C4}, {0x00C3, 0x0084, 0x00C4}, {0x00C3, 0x00A4, 0x00E4}, {0x00C3, 0x2021, 0x00C7},
    {0x00C3, 0x0087, 0x00C7}, {0x00C3, 0x00A7, 0x00E7},
}};

int hex_value(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }

char32_t ascii_lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

std::string fix_double_encoded_utf8(std::string_view text) {
  std::u32string s = kit::utf8::decode(text);
  bool changed = false;
  for (const Repair& r : kRepairs) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == r.first && i + 1 < s.size() && s[i + 1] == r.second) {
        out.push_back(r.result);
        ++i;
        changed = true;
      } else {
        out.push_back(s[i]);
      }
    }
    s = std::move(out);
  }
  return changed ? kit::utf8::encode(s) : std::string(text);
}

std::string decode_unicode_escapes(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  const std::u32string s = kit::utf8::decode(text);
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 6 < s.size() && (s[i + 1] == 'U' || s[i + 1] == 'u') && s[i + 2] == '+') {
      int value = 0;
      bool ok = true;
      for (std::size_t k = 3; k < 7; ++k) {
        const int h = hex_value(s[i + k]);
        if (h < 0) {
          ok = false;
          break;
        }
        value = value * 16 + h;
      }
      if (ok && !(value >= 0xD800 && value <= 0xDFFF)) {
        char32_t c = static_cast<char32_t>(value);
        if (c == 0x2205 || c == 0x2300) c = 0x00D8;
        out.push_back(c);
        i += 6;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return kit::utf8::encode(out);
}

std::string decode_percent_codes(std::string_view text) {
  if (text.find("%%") == std::string_view::npos) return std::string(text);
  const std::u32string s = kit::utf8::decode(text);
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '%' || i + 1 >= s.size() || s[i + 1] != '%') {
      out.push_back(s[i++]);
      continue;
    }
    if (i + 2 >= s.size()) {  // "%%" at the very end
      out.append(U"%%");
      i += 2;
      continue;
    }
    const char32_t c = ascii_lower(s[i + 2]);
    switch (c) {
      case '%': out.push_back('%'); i += 3; continue;
      case 'c': out.push_back(0x00D8); i += 3; continue;
      case 'd': out.push_back(0x00B0); i += 3; continue;
      case 'p': out.push_back(0x00B1); i += 3; continue;
      case 'o':
      case 'u': i += 3; continue;
      default: break;
    }
    if (is_digit(c) && i + 4 < s.size() && is_digit(s[i + 3]) && is_digit(s[i + 4])) {
      const int v = static_cast<int>((s[i + 2] - '0') * 100 + (s[i + 3] - '0') * 10 + (s[i + 4] - '0'));
      out.append(U"%%");
      if (v <= 255) {
        out.pop_back();
        out.pop_back();
        out.push_back(static_cast<char32_t>(v));
        i += 5;
      } else {
        i += 2;  // the digits are copied as text
      }
      continue;
    }
    out.append(U"%%");
    i += 2;
  }
  return kit::utf8::encode(out);
}

std::string display_text(std::string_view text) {
  if (!field::find_field_spans(text).empty()) return decode_percent_codes(field::substitute_fields(text));
  return decode_percent_codes(text);
}

ParagraphFormat parse_paragraph_format(const ParagraphFormat& current, std::string_view argument) {
  ParagraphFormat f = current;
  if (!argument.empty() && argument.front() == 'x') argument.remove_prefix(1);
  bool tab_mode = false;
  bool tabs_cleared = false;
  std::size_t start = 0;
  while (start <= argument.size()) {
    std::size_t comma = argument.find(',', start);
    if (comma == std::string_view::npos) comma = argument.size();
    const std::string_view piece = kit::utf8::trim(argument.substr(start, comma - start));
    start = comma + 1;
    if (piece.empty()) continue;
    const char c = piece.front();
    if (tab_mode && (is_digit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) {
      if (auto v = kit::parse_f64(piece)) f.tab_stops.push_back(*v);
      continue;
    }
    const std::optional<double> parsed = kit::parse_f64(piece.substr(1));
    const double v = parsed.value_or(0.0);
    switch (c) {
      case 'i': f.indent_first = v; tab_mode = false; break;
      case 'l': f.indent_left = v; tab_mode = false; break;
      case 'r': f.indent_right = v; tab_mode = false; break;
      case 'b': f.space_before = v; tab_mode = false; break;
      case 'a': f.space_after = v; tab_mode = false; break;
      case 't':
        if (!tabs_cleared) {
          f.tab_stops.clear();
          tabs_cleared = true;
        }
        if (parsed) f.tab_stops.push_back(*parsed);
        tab_mode = true;
        break;
      default: tab_mode = false; break;
    }
  }
  std::stable_sort(f.tab_stops.begin(), f.tab_stops.end());
  return f;
}

std::optional<MTextStack> parse_stack(std::string_view argument) {
  const std::size_t at = argument.find_first_of("#/^");
  if (at == std::string_view::npos) return std::nullopt;
  MTextStack s;
  s.top = std::string(argument.substr(0, at));
  s.separator = argument[at];
  std::string_view bottom = argument.substr(at + 1);
  if (s.separator == '^' && !bottom.empty() && bottom.front() == ' ') bottom.remove_prefix(1);
  s.bottom = std::string(bottom);
  return s;
}

std::string stack_plain_text(std::string_view argument) {
  if (const std::size_t caret = argument.find('^'); caret != std::string_view::npos) {
    const std::string_view before = kit::utf8::trim(argument.substr(0, caret));
    const std::string_view after = kit::utf8::trim(argument.substr(caret + 1));
    if (after.empty()) return std::string(before);
    return std::string(before) + "\n" + std::string(after);
  }
  if (const std::size_t hash = argument.find('#'); hash != std::string_view::npos) {
    if (hash + 1 == argument.size()) return std::string(argument.substr(0, hash));
    return std::string(kit::utf8::trim(argument.substr(0, hash))) + "/" +
           std::string(kit::utf8::trim(argument.substr(hash + 1)));
  }
  return std::string(argument);
}

WrapEstimate wrap_text_estimate(std::string_view text, double box_width, double height, double width_factor) {
  const std::string plain = strip_mtext_codes(text);
  const double c = std::max(width_factor, 1e-6) * height * 0.85;
  const bool limited = box_width > 1e-9;
  const double per_line = limited ? std::max(box_width / c, 1.0) : 0.0;
  std::size_t lines = 0;
  double longest = 0.0;
  std::size_t n = 0;
  const auto piece_done = [&] {
    if (limited) {
      const double count = static_cast<double>(std::max<std::size_t>(n, 1));
      lines += static_cast<std::size_t>(std::max(std::ceil(count / per_line), 1.0));
      longest = std::max(longest, count);
    } else {
      lines += 1;
      longest = std::max(longest, static_cast<double>(n));
    }
    n = 0;
  };
  for (char32_t ch : kit::utf8::decode(plain)) {
    if (ch == '\n') {
      piece_done();
    } else {
      ++n;
    }
  }
  piece_done();
  if (longest == 0.0) longest = 1.0;
  return WrapEstimate{std::max<std::size_t>(lines, 1), c * (limited ? std::min(per_line, longest) : longest)};
}

std::string strip_mtext_codes(std::string_view text) { return core::document::text_utils::strip_mtext_codes(text); }

}  // namespace orvo::cad::text_utils
