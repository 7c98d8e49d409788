#pragma once
// Pure text functions that turn drawing text into displayable text: the repair of doubly encoded
// UTF-8, \U+XXXX escapes, "%%" control codes, and the argument grammars of the MTEXT \p and \S
// codes. None fails: malformed codes and escapes stay as text. Safe on any thread.

#include <orvo/cad/mtext_format.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::text_utils {

// Turkish and German letters whose UTF-8 was encoded a second time come back as one character.
std::string fix_double_encoded_utf8(std::string_view text);
// \U+XXXX (exactly four hex digits, either case of U) becomes its character; U+2205 and U+2300
// become U+00D8. Surrogates and malformed escapes stay as written.
std::string decode_unicode_escapes(std::string_view text);
// %%%, %%c, %%d, %%p, %%o, %%u (any case) and %%nnn (0..255); anything else stays.
std::string decode_percent_codes(std::string_view text);
// Fields substituted and "%%" codes decoded.
std::string display_text(std::string_view text);

// The format after applying a \p argument to `current`.
ParagraphFormat parse_paragraph_format(const ParagraphFormat& current, std::string_view argument);
// Split at the first '#', '/' or '^'; none without a separator.
std::optional<MTextStack> parse_stack(std::string_view argument);
// The readable form of a stack where stacks are not drawn.
std::string stack_plain_text(std::string_view argument);

// Cheap wrap estimate of text too small to lay out: (line count, width) with 0.85 x height per
// character at the width factor, `box_width` <= 1e-9 meaning no wrapping.
struct WrapEstimate {
  std::size_t lines = 1;
  double width = 0.0;
  bool operator==(const WrapEstimate&) const = default;
};
WrapEstimate wrap_text_estimate(std::string_view text, double box_width, double height, double width_factor);

// The plain text of an MTEXT string: coded arguments skipped up to ';', other escapes reduced to
// their character, braces dropped.
std::string strip_mtext_codes(std::string_view text);

}  // namespace orvo::cad::text_utils
