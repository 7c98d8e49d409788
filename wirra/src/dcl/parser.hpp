#pragma once
// The DCL parser's cursor over the token sequence, shared by the top level and the bodies.
#include <wirra/dcl/dcl_error.hpp>
#include <wirra/dcl/dcl_file.hpp>
#include <wirra/dcl/token.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <vector>

namespace wirra::dcl {

struct DclParser {
  std::vector<DclToken> tokens;
  std::size_t next = 0;      // index of the next token
  std::uint32_t depth = 0;   // 0 while a dialog body is read
  TextPos end;               // where the text ends, for "unexpected end of input"

  bool at_end() const { return next >= tokens.size(); }
  // The token `ahead` places after the next one, or null past the end.
  const DclToken* peek(std::size_t ahead = 0) const {
    return next + ahead < tokens.size() ? &tokens[next + ahead] : nullptr;
  }
  void skip(std::size_t count) { next = count < tokens.size() - next ? next + count : tokens.size(); }
};

// Reads the body of one nested tile into `tile`; the parser stands just after its "{". Ends
// after the matching "}" or with the tokens. Fails when the tile is nested too deep, or with
// the first error of a tile inside it.
[[nodiscard]] kit::Result<void, DclError> parse_tile_body(DclParser& parser, DclTile& tile);

}  // namespace wirra::dcl
