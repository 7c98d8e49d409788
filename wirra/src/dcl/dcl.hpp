#pragma once
// DCL, the dialog-definition language: reading DCL text into dialogs and tiles.
//
//   parse_dcl(text) -> DclFile or DclError
//
// text is the whole file as UTF-8 (load_dialog replaces ill-formed sequences first; any that
// remain count as U+FFFD). The grammar is forgiving: stray tokens, unknown attributes, a
// missing final "}" and numbers that do not convert are skipped. It fails, with no partial
// result, only where a tile header's "{" is missing (the text ends there, or another token
// stands there) and when tiles nest deeper than kMaxTileDepth below their dialog. The error
// carries the position of the offending token or of the end of the text.
//
// Every top-level definition "name : type { ... }" is a dialog, whatever its type, so a file
// of prototypes (ok_button : button { ... }) yields one dialog per prototype. Prototypes are
// not applied: a tile of type ok_button has kind Other("ok_button") and only its own
// attributes. "include" and the two tokens after it are skipped; no other file is read.
//
// Inside a body, tiles are written "name : type { ... }", ": type { ... }" (the usual form,
// without a name), ": type;" or "type;" (a reference; the bare form only for the known tile
// types, so "ok_cancel;" is a tile and "is_default;" is not). Names before the colon are not
// kept: a tile's key comes only from its key attribute.
#include <wirra/dcl/dcl_error.hpp>
#include <wirra/dcl/dcl_file.hpp>

#include <kit/result.hpp>

#include <string_view>

namespace wirra::dcl {

[[nodiscard]] kit::Result<DclFile, DclError> parse_dcl(std::string_view text);

// The text stored for an attribute written with a number: shortest round-trip digits, no
// exponent, no fractional part when whole (30, 2.5, -2, 0.0001).
std::string number_value_text(double number);

// The truth of a flag attribute's text: false for "", "0" and "false" (case-sensitive), true
// otherwise.
bool flag_value(std::string_view text);

// A width or height attribute's number: decimal conversion of the text (30, 30.5, "1e2"),
// absent when it does not convert or is not finite as a 32-bit float.
std::optional<float> size_value(std::string_view text);

}  // namespace wirra::dcl
