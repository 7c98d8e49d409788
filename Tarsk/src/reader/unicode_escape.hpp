#pragma once
// The "\U+XXXX" escape DXF files use for characters their code page cannot hold (the writers
// emit it too). Every pair source decodes it in string values, so records hold the characters.
#include <string>
#include <string_view>

namespace tarsk {

// Replaces each "\U+" followed by four hexadecimal digits with that character; a high and a
// low surrogate written as two escapes in a row give the one character beyond U+FFFF. Escapes
// that name no character (U+0000, a lone surrogate) and malformed ones stay as written.
void decode_unicode_escapes(std::string& value);

// Whether `value` may hold an escape: the cheap test done on every value first.
[[nodiscard]] inline bool may_hold_unicode_escape(std::string_view value) noexcept {
  return value.size() >= 7 && value.find("\\U+") != std::string_view::npos;
}

}  // namespace tarsk
