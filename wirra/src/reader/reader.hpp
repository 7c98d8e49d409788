#pragma once
// The LISP reader: source text (UTF-8 bytes) to values. It only reads; nothing is evaluated.
// Failures are Syntax errors with one of seven messages: "expression nesting too deep",
// "unexpected end of input", "extra right paren on input", "unterminated list",
// "malformed dotted list", "unterminated string", "unterminated string escape".

#include <wirra/interp/value.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace wirra {

struct Interp;

// Nesting of read_form calls at which reading stops (lists, elements and quote prefixes count).
inline constexpr std::size_t kMaxReadDepth = 128;

struct Reader {
  std::string_view source;
  Interp* interp = nullptr;
  std::size_t position = 0;
  std::size_t depth = 0;
};

// Every top-level form of `source`, in order; the first syntax error fails the whole text.
[[nodiscard]] kit::Result<std::vector<Value>, LispError> read_forms(std::string_view source, Interp& interp);
// One form at the reader's position; leaves the position just after it.
[[nodiscard]] LispResult read_form(Reader& reader);
// Skips whitespace and comments; false when the text is used up.
bool skip_blank(Reader& reader);

}  // namespace wirra
