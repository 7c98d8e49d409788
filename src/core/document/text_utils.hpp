#pragma once
// Turning drawing text (field codes, MTEXT format codes, percent codes, \U+XXXX escapes) into
// plain display text.
//
// Field substitution, UTF-8 repair, \U+ escapes and percent codes are the text services'
// (orvo/cad/text_utils, orvo/cad/field); the functions here forward to them.

#include <string>
#include <string_view>

namespace orvo::core::document::text_utils {

// MTEXT codes dropped, for the plain text of a string (extents, filters).
std::string strip_mtext_codes(std::string_view text);
// MTEXT codes turned into what a single display line shows (stacks, line breaks, no-break spaces).
std::string strip_mtext_for_display(std::string_view text);
// Fields, double-encoding repair, \U+ escapes, MTEXT codes, percent codes: in that order.
std::string normalize_display_text(std::string_view text);
// Fields substituted, then percent codes decoded.
std::string display_text(std::string_view text);

// The text services, as the document calls them.
std::string substitute_fields(std::string_view text);
std::string fix_double_encoded_utf8(std::string_view text);
std::string decode_unicode_escapes(std::string_view text);
std::string decode_percent_codes(std::string_view text);
// a^b -> "a\nb", a#b -> "a/b", anything else unchanged.
std::string format_stack(std::string_view content);
bool text_has_descender(std::string_view text);

}  // namespace orvo::core::document::text_utils
