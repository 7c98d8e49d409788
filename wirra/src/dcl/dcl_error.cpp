#include <wirra/dcl/dcl_error.hpp>

#include <kit/num_text.hpp>

namespace wirra::dcl {

std::string DclError::to_string() const {
  switch (kind) {
    case DclErrorKind::UnexpectedEnd:
      return "DCL parse error: unexpected end of input";
    case DclErrorKind::Mismatch:
      return "DCL parse error: expected " + std::string(token_kind_name(DclTokenKind::LBrace)) +
             ", got " + found;
    case DclErrorKind::NestingTooDeep:
      return "DCL tile nesting too deep";
  }
  return "DCL parse error";
}

std::string DclError::to_string_with_position() const {
  return to_string() + " (line " + kit::disp(pos.line) + ", column " + kit::disp(pos.column) + ")";
}

}  // namespace wirra::dcl
