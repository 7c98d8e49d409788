#include <tarsk/reader/unicode_escape.hpp>

#include <kit/text/utf8.hpp>

#include <optional>

namespace tarsk {

namespace {

// The four hexadecimal digits of an escape starting at `at` ("\U+" then digits), if there.
std::optional<char32_t> escape_at(std::string_view text, std::size_t at) {
  if (at + 7 > text.size() || text.compare(at, 3, "\\U+") != 0) return std::nullopt;
  char32_t v = 0;
  for (std::size_t i = at + 3; i < at + 7; ++i) {
    const char c = text[i];
    int d = 0;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    v = (v << 4) | static_cast<char32_t>(d);
  }
  return v;
}

bool is_high_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void decode_unicode_escapes(std::string& value) {
  const std::string_view text(value);
  std::size_t at = text.find("\\U+");
  if (at == std::string_view::npos) return;
  std::string out;
  out.reserve(value.size());
  std::size_t copied = 0;
  while (at != std::string_view::npos) {
    std::size_t next = at + 1;
    if (auto c = escape_at(text, at)) {
      std::size_t end = at + 7;
      char32_t code_point = *c;
      bool decoded = false;
      if (is_high_surrogate(code_point)) {
        if (auto low = escape_at(text, end); low && is_low_surrogate(*low)) {
          code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00);
          end += 7;
          decoded = true;
        }
      } else {
        decoded = code_point != 0 && !is_low_surrogate(code_point);
      }
      if (decoded) {
        out.append(text.substr(copied, at - copied));
        kit::utf8::append(out, code_point);
        copied = end;
        next = end;
      }
    }
    at = text.find("\\U+", next);
  }
  if (copied == 0) return;
  out.append(text.substr(copied));
  value = std::move(out);
}

}  // namespace tarsk
