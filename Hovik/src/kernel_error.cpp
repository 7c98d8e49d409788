#include <hovik/kernel_error.hpp>

#include <fmt/format.h>

namespace hovik {
namespace {

// Quotes a message the way the debug form prints strings: escapes for quotes, backslashes and
// control characters; bytes of letters outside ASCII pass through unchanged.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += fmt::format("\\u{{{:x}}}", c);
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string_view errc_name(KernelErrc code) {
  switch (code) {
    case KernelErrc::InvalidGeometry: return "InvalidGeometry";
    case KernelErrc::InvalidTopology: return "InvalidTopology";
    case KernelErrc::Numeric: return "Numeric";
  }
  return "InvalidTopology";
}

std::string KernelError::to_string() const {
  switch (code_) {
    case KernelErrc::InvalidGeometry: return "geçersiz geometri: " + message_;
    case KernelErrc::InvalidTopology: return "geçersiz topoloji: " + message_;
    case KernelErrc::Numeric: return "sayısal hata: " + message_;
  }
  return message_;
}

std::string KernelError::debug() const {
  return std::string(errc_name(code_)) + "(" + quoted(message_) + ")";
}

std::string KernelError::debug_pretty() const {
  return std::string(errc_name(code_)) + "(\n    " + quoted(message_) + ",\n)";
}

std::string_view transform_error_name(TransformError e) {
  switch (e) {
    case TransformError::NoSuchBody: return "NoSuchBody";
    case TransformError::NotRigid: return "NotRigid";
  }
  return "NotRigid";
}

}  // namespace hovik
