#include <brenk/error.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

namespace brenk {

std::string debug_quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string DwgError::to_string() const {
  return std::visit(
      kit::overloaded{
          [](const Io& e) { return "I/O error: " + e.error.to_string(); },
          [](const InvalidVersion& e) { return "invalid DWG version string: " + debug_quote(e.tag); },
          [](const UnsupportedVersion& e) {
            return std::string("unsupported DWG version: ") + std::string(version_name(e.version));
          },
          [](const InvalidHeader& e) { return "invalid DWG header: " + std::string(e.text); },
          [](const SentinelMismatch& e) { return "sentinel mismatch in section " + std::string(e.section); },
          [](const CrcMismatch& e) {
            return fmt::format("CRC mismatch in {}: expected {:#010x}, got {:#010x}", e.section, e.expected, e.actual);
          },
          [](const Decompression& e) { return "decompression failed: " + e.text; },
          [](const UnknownObjectType& e) { return fmt::format("unknown object type: {:#06x}", e.code); },
          [](const HandleNotFound& e) { return fmt::format("handle not found: {:X}", e.handle); },
          [](const UnexpectedEof& e) { return fmt::format("unexpected end of data at bit {}", e.bit_position); },
          [](const Parse& e) { return fmt::format("parse error at bit {}: {}", e.offset, e.message); },
          [](const NotImplemented& e) { return "not implemented: " + std::string(e.text); },
          [](const NotImplementedOwned& e) { return "not implemented: " + e.text; },
          [](const EncryptedFile&) {
            return std::string("file is password-protected (encrypted); decrypt externally before reading");
          },
      },
      payload_);
}

std::string DwgError::debug_string() const {
  return std::visit(
      kit::overloaded{
          [](const Io& e) {
            return fmt::format("Io(IoError {{ op: {}, path: {}, errno: {} }})", static_cast<int>(e.error.op),
                               debug_quote(e.error.path.string()), e.error.errno_value);
          },
          [](const InvalidVersion& e) { return "InvalidVersion(" + debug_quote(e.tag) + ")"; },
          [](const UnsupportedVersion& e) {
            return "UnsupportedVersion(" + std::string(version_name(e.version)) + ")";
          },
          [](const InvalidHeader& e) { return "InvalidHeader(" + debug_quote(e.text) + ")"; },
          [](const SentinelMismatch& e) { return "SentinelMismatch { section: " + debug_quote(e.section) + " }"; },
          [](const CrcMismatch& e) {
            return fmt::format("CrcMismatch {{ section: {}, expected: {}, actual: {} }}", debug_quote(e.section),
                               e.expected, e.actual);
          },
          [](const Decompression& e) { return "Decompression(" + debug_quote(e.text) + ")"; },
          [](const UnknownObjectType& e) { return fmt::format("UnknownObjectType({})", e.code); },
          [](const HandleNotFound& e) { return fmt::format("HandleNotFound(Handle({}))", e.handle); },
          [](const UnexpectedEof& e) { return fmt::format("UnexpectedEof {{ bit_position: {} }}", e.bit_position); },
          [](const Parse& e) {
            return fmt::format("Parse {{ offset: {}, message: {} }}", e.offset, debug_quote(e.message));
          },
          [](const NotImplemented& e) { return "NotImplemented(" + debug_quote(e.text) + ")"; },
          [](const NotImplementedOwned& e) { return "NotImplementedOwned(" + debug_quote(e.text) + ")"; },
          [](const EncryptedFile&) { return std::string("EncryptedFile"); },
      },
      payload_);
}

}  // namespace brenk
