#include <tarsk/reader/error.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

namespace tarsk {

std::string ErrorContext::to_string() const {
  std::string out;
  auto part = [&out](const std::string& text) {
    if (!out.empty()) out += ", ";
    out += text;
  };
  if (file_path) part("file: " + *file_path);
  if (line) part(fmt::format("line {}", *line));
  if (byte_offset) part(fmt::format("offset 0x{:X}", *byte_offset));
  if (section) part("section " + *section);
  if (entity_type) part("entity " + *entity_type);
  if (table) part("table " + *table);
  return out.empty() ? std::string("unknown location") : out;
}

namespace {
std::string suffix(const std::optional<ErrorContext>& context) {
  return context ? " (" + context->to_string() + ")" : std::string();
}
}  // namespace

std::optional<std::uint64_t> DxfError::line() const {
  if (const auto* p = as<ParseError>()) return p->line;
  return std::visit(
      [](const auto& v) -> std::optional<std::uint64_t> {
        if constexpr (requires { v.context; }) {
          if (v.context && v.context->line) return v.context->line;
        }
        return std::nullopt;
      },
      payload_);
}

std::string DxfError::to_string() const {
  return std::visit(
      kit::overloaded{
          [](const Io& e) { return "I/O error: " + e.message; },
          [](const ParseError& e) {
            return fmt::format("Parse error at line {}: {}", e.line, e.message) + suffix(e.context);
          },
          [](const UnexpectedGroupCode& e) {
            return fmt::format("Unexpected group code {}, expected {}", e.found, e.expected) + suffix(e.context);
          },
          [](const InvalidValue& e) {
            return fmt::format("Invalid value '{}' for group code {}, expected {}", e.value, e.code, e.expected) +
                   suffix(e.context);
          },
          [](const UnsupportedVersion& e) { return "Unsupported DXF version: " + e.version; },
          [](const UnknownEntity& e) { return "Unknown entity type: " + e.name + suffix(e.context); },
          [](const MissingSection& e) { return "Missing required section: " + e.name; },
          [](const InvalidFormat& e) { return "Invalid DXF format: " + e.message; },
          [](const ReferenceNotFound& e) { return fmt::format("{} '{}' not found", e.ref_type, e.name); },
          [](const WriteNotSupported& e) { return "Write not supported for version " + e.version; },
          [](const InvalidGeometry& e) { return "Invalid geometry: " + e.message + suffix(e.context); },
          [](const UnexpectedEof& e) { return "Unexpected end of file while reading " + e.reading + suffix(e.context); },
          [](const BinaryFormatError& e) {
            std::string out = "Binary format error: " + e.message;
            if (e.offset) out += fmt::format(" at offset 0x{:X}", *e.offset);
            return out;
          },
          [](const ValidationError& e) { return fmt::format("Validation error for {}: {}", e.entity_type, e.message); },
          [](const Other& e) { return e.message; },
      },
      payload_);
}

}  // namespace tarsk
