#pragma once
// DCL tokens: the first layer of the DCL reader (text -> tokens). Tokenizing never fails;
// characters that start no token are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wirra::dcl {

// Where a token starts: 1-based line and column (columns count code points) and the byte
// offset into the text.
struct TextPos {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
  std::size_t offset = 0;
  bool operator==(const TextPos&) const = default;
};

enum class DclTokenKind : std::uint8_t { Ident, String, Number, LBrace, RBrace, Equals, Semicolon, Colon };

struct DclToken {
  DclTokenKind kind = DclTokenKind::Semicolon;
  std::string text;      // Ident and String (escapes resolved)
  double number = 0.0;   // Number
  TextPos pos;

  bool is_ident(std::string_view name) const { return kind == DclTokenKind::Ident && text == name; }
  // The form used in messages: the kind name, with the payload in parentheses for the three
  // kinds that carry one: Ident("row"), String("a\"b"), Number(2.5), Semicolon.
  std::string display() const;
};

std::string_view token_kind_name(DclTokenKind kind);

// Splits the whole text into tokens, left to right, as code points. Ill-formed UTF-8 counts as
// U+FFFD per bad sequence (inside a string it is kept as U+FFFD).
std::vector<DclToken> tokenize_dcl(std::string_view text);

// The position just after the last character of `text` (where an unexpected end is reported).
TextPos end_position(std::string_view text);

}  // namespace wirra::dcl
