#include <orvo/cad/dxf/import/import_error.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

namespace orvo::cad::dxf::import {

namespace {

// A text as a double-quoted literal with the usual escapes.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default: out += c; break;
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string DxfImportError::to_string() const {
  return std::visit(kit::overloaded{
                        [](const IoError& e) { return "I/O error: " + e.message; },
                        [](const TarskError& e) { return "DXF error: " + e.text; },
                        [](const ConversionError& e) { return "Conversion error: " + e.text; },
                        [](const UnsupportedEntity& e) { return "Unsupported entity: " + e.text; },
                        [](const UnsupportedVersion& e) { return e.text; },
                    },
                    payload_);
}

std::string DxfImportError::debug_text(bool alternate) const {
  const auto [name, value] = std::visit(
      kit::overloaded{
          [](const IoError& e) { return std::pair<std::string_view, std::string>{"IoError", quoted(e.message)}; },
          [](const TarskError& e) { return std::pair<std::string_view, std::string>{"TarskError", quoted(e.text)}; },
          [](const ConversionError& e) {
            return std::pair<std::string_view, std::string>{"ConversionError", quoted(e.text)};
          },
          [](const UnsupportedEntity& e) {
            return std::pair<std::string_view, std::string>{"UnsupportedEntity", quoted(e.text)};
          },
          [](const UnsupportedVersion& e) {
            return std::pair<std::string_view, std::string>{"UnsupportedVersion", quoted(e.text)};
          },
      },
      payload_);
  if (alternate) return fmt::format("{}(\n    {},\n)", name, value);
  return fmt::format("{}({})", name, value);
}

}  // namespace orvo::cad::dxf::import
