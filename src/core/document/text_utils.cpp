#include <orvo/core/document/text_utils.hpp>

#include <orvo/cad/field.hpp>
#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <optional>
#include <string>

namespace orvo::core::document::text_utils {

namespace {

using U32 = std::u32string;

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

// The text services own these; the document forwards so that every caller decodes alike.
std::string display_text(std::string_view text) { return cad::text_utils::display_text(text); }

std::string substitute_fields(std::string_view text) { return cad::field::substitute_fields(text); }

std::string fix_double_encoded_utf8(std::string_view text) { return cad::text_utils::fix_double_encoded_utf8(text); }

std::string decode_unicode_escapes(std::string_view text) { return cad::text_utils::decode_unicode_escapes(text); }

std::string decode_percent_codes(std::string_view text) { return cad::text_utils::decode_percent_codes(text); }

std::string format_stack(std::string_view content) {
  if (const auto at = content.find('^'); at != std::string_view::npos) {
    return std::string(content.substr(0, at)) + "\n" + std::string(content.substr(at + 1));
  }
  if (const auto at = content.find('#'); at != std::string_view::npos) {
    return std::string(content.substr(0, at)) + "/" + std::string(content.substr(at + 1));
  }
  return std::string(content);
}

bool text_has_descender(std::string_view text) { return cad::text_has_descender(text); }

}  // namespace orvo::core::document::text_utils
