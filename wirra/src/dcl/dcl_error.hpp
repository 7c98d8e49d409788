#pragma once
// The error of the DCL parser. The texts are fixed (LISP programs see them through
// load_dialog); the position says where in the file the parse stopped.
#include <wirra/dcl/token.hpp>

#include <cstdint>
#include <string>

namespace wirra::dcl {

enum class DclErrorKind : std::uint8_t {
  UnexpectedEnd,     // the text ended where a tile's "{" should be
  Mismatch,          // another token stood where a tile's "{" should be
  NestingTooDeep,    // a tile more than kMaxTileDepth levels below its dialog
};

struct DclError {
  DclErrorKind kind = DclErrorKind::UnexpectedEnd;
  std::string found;   // Mismatch: display form of the token found instead of "{"
  TextPos pos;         // the offending token, or the end of the text

  // "DCL parse error: unexpected end of input", "DCL parse error: expected LBrace, got
  // Semicolon", "DCL tile nesting too deep".
  [[nodiscard]] std::string to_string() const;
  // to_string() followed by " (line L, column C)", for logs and tools.
  [[nodiscard]] std::string to_string_with_position() const;
  bool operator==(const DclError&) const = default;
};

}  // namespace wirra::dcl
