#pragma once
// The error of a DXF import and of converting one DXF-library entity into a document entity.
// Returned, never thrown. Callers print it into their messages: the debug form for the reports of
// the open commands, the display form inside the entities pass's warning.

#include <string>
#include <variant>

namespace orvo::cad::dxf::import {

class DxfImportError {
 public:
  // Payloads in variant order: 0 IoError .. 4 UnsupportedVersion.
  struct IoError { std::string message; bool operator==(const IoError&) const = default; };
  struct TarskError { std::string text; bool operator==(const TarskError&) const = default; };
  struct ConversionError { std::string text; bool operator==(const ConversionError&) const = default; };
  struct UnsupportedEntity { std::string text; bool operator==(const UnsupportedEntity&) const = default; };
  struct UnsupportedVersion { std::string text; bool operator==(const UnsupportedVersion&) const = default; };
  using Payload = std::variant<IoError, TarskError, ConversionError, UnsupportedEntity, UnsupportedVersion>;

  template <class T>
    requires std::is_constructible_v<Payload, T&&>
  DxfImportError(T&& payload) : payload_(std::forward<T>(payload)) {}  // NOLINT: implicit on purpose

  const Payload& payload() const { return payload_; }
  template <class T>
  const T* as() const { return std::get_if<T>(&payload_); }

  // "DXF error: {}", "Conversion error: {}", "Unsupported entity: {}", "I/O error: {}", or the
  // unsupported version's text alone.
  std::string to_string() const;
  // TarskError("abc"); with `alternate` the three-line form whose middle line is indented by four.
  std::string debug_text(bool alternate = false) const;

  bool operator==(const DxfImportError&) const = default;

 private:
  Payload payload_;
};

}  // namespace orvo::cad::dxf::import
