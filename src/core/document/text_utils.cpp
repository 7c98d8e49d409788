#include <orvo/core/document/text_utils.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <optional>
#include <string>

namespace orvo::core::document::text_utils {

namespace {

using U32 = std::u32string;

bool is_hex(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::optional<std::size_t> find_semicolon(const U32& s, std::size_t from) {
  const std::size_t at = s.find(U';', from);
  return at == U32::npos ? std::nullopt : std::optional<std::size_t>(at);
}

bool one_of(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

}  // namespace

std::string strip_mtext_codes(std::string_view text) {
  const U32 s = kit::utf8::decode(text);
  U32 out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c == U'{' || c == U'}') continue;
    if (c == U'\\') {
      if (i + 1 >= s.size()) {
        out += c;
        continue;
      }
      const char32_t n = s[++i];
      if (one_of(n, U"ACFHQSTWacfhpqstw")) {
        const auto semi = find_semicolon(s, i + 1);
        i = semi ? *semi : s.size();
      } else if (one_of(n, U"KLOklo{}")) {
        // toggles and escaped braces are dropped
      } else if (n == U'P') {
        out += U'\n';
      } else if (n == U'\\') {
        out += U'\\';
      } else if (n == U'~') {
        out += U' ';
      } else {
        out += U'\\';
        out += n;
      }
      continue;
    }
    if (c == U'^') {
      if (i + 1 >= s.size()) {
        out += c;
        continue;
      }
      const char32_t n = s[++i];
      if (n == U'I' || n == U'i') out += U'\t';
      else if (n == U'J' || n == U'j') out += U'\n';
      else if (n == U'M' || n == U'm') {}
      else if (n == U' ') out += U'^';
      else {
        out += U'^';
        out += n;
      }
      continue;
    }
    out += c;
  }
  return kit::utf8::encode(out);
}

std::string strip_mtext_for_display(std::string_view text) {
  const U32 s = kit::utf8::decode(text);
  U32 out;
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = s[i];
    if (c == U'\\') {
      if (i + 1 >= s.size()) {
        out += c;
        ++i;
        continue;
      }
      const char32_t n = s[i + 1];
      if (one_of(n, U";KLOklo")) {
        i += 2;
      } else if (one_of(n, U"ACHQTWachqtwFf")) {
        if (i + 2 < s.size() && s[i + 2] == U';') {
          i += 3;
        } else if (const auto semi = find_semicolon(s, i + 2)) {
          i = *semi + 1;
        } else {
          i += 2;
        }
      } else if (n == U'P') {
        out += U'\n';
        i += 2;
      } else if (n == U'p') {
        if (const auto semi = find_semicolon(s, i + 2)) {
          i = *semi + 1;
        } else {
          out += U'\n';
          i += 2;
        }
      } else if (n == U'S' || n == U's') {
        if (const auto semi = find_semicolon(s, i + 2)) {
          const std::string stack = kit::utf8::encode(std::u32string_view(s).substr(i + 2, *semi - (i + 2)));
          out += kit::utf8::decode(format_stack(stack));
          i = *semi + 1;
        } else {
          out += U'\\';
          i += 1;
        }
      } else if (n == U'\\' || n == U'{' || n == U'}') {
        out += n;
        i += 2;
      } else if (n == U'~') {
        out += U'\u00A0';
        i += 2;
      } else {
        out += U'\\';
        i += 1;
      }
      continue;
    }
    if (c == U'^') {
      if (i + 1 >= s.size()) {
        out += c;
        ++i;
        continue;
      }
      const char32_t n = s[i + 1];
      if (n == U'I' || n == U'i') {
        out += U'\t';
        i += 2;
      } else if (n == U'J' || n == U'j') {
        out += U'\n';
        i += 2;
      } else if (n == U'M' || n == U'm') {
        i += 2;
      } else if (n == U' ') {
        out += U'^';
        i += 2;
      } else {
        out += U'^';
        i += 1;
      }
      continue;
    }
    if (c == U'{' || c == U'}') {
      ++i;
      continue;
    }
    out += c;
    ++i;
  }
  return kit::utf8::encode(out);
}

std::string normalize_display_text(std::string_view text) {
  std::string s = substitute_fields(text);
  s = fix_double_encoded_utf8(s);
  s = decode_unicode_escapes(s);
  s = strip_mtext_for_display(s);
  return decode_percent_codes(s);
}

std::string display_text(std::string_view text) { return decode_percent_codes(substitute_fields(text)); }

std::string substitute_fields(std::string_view text) { return std::string(text); }

std::string fix_double_encoded_utf8(std::string_view text) { return std::string(text); }

std::string decode_unicode_escapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 7 <= text.size() && (text[i + 1] == 'U' || text[i + 1] == 'u') && text[i + 2] == '+') {
      const std::string_view hex = text.substr(i + 3, 4);
      bool ok = true;
      std::uint32_t cp = 0;
      for (char h : hex) {
        ok = ok && is_hex(static_cast<unsigned char>(h));
        cp = cp * 16 + static_cast<std::uint32_t>(h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
      }
      if (ok) {
        kit::utf8::append(out, static_cast<char32_t>(cp));
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string decode_percent_codes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%') {
      const char c = text[i + 2];
      switch (c) {
        case 'c': case 'C': kit::utf8::append(out, U'\u2205'); i += 2; continue;
        case 'd': case 'D': kit::utf8::append(out, U'\u00B0'); i += 2; continue;
        case 'p': case 'P': kit::utf8::append(out, U'\u00B1'); i += 2; continue;
        case '%': out += '%'; i += 2; continue;
        case 'o': case 'O': case 'u': case 'U': i += 2; continue;
        default: break;
      }
      if (c >= '0' && c <= '9' && i + 4 < text.size() && text[i + 3] >= '0' && text[i + 3] <= '9' &&
          text[i + 4] >= '0' && text[i + 4] <= '9') {
        const int code = (c - '0') * 100 + (text[i + 3] - '0') * 10 + (text[i + 4] - '0');
        kit::utf8::append(out, static_cast<char32_t>(code));
        i += 4;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string format_stack(std::string_view content) {
  if (const auto at = content.find('^'); at != std::string_view::npos) {
    return std::string(content.substr(0, at)) + "\n" + std::string(content.substr(at + 1));
  }
  if (const auto at = content.find('#'); at != std::string_view::npos) {
    return std::string(content.substr(0, at)) + "/" + std::string(content.substr(at + 1));
  }
  return std::string(content);
}

bool text_has_descender(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case 'g': case 'j': case 'p': case 'q': case 'y': case ',': case ';': case '(': case ')': case '[': case ']':
      case '{': case '}': case '|': case '_': return true;
      default: break;
    }
  }
  return false;
}

}  // namespace orvo::core::document::text_utils
