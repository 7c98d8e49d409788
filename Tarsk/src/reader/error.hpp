#pragma once
// The DXF library's one error type. Every reader, getter and writer returns it by value; its
// to_string() is the one-line message shown to users and written into warning lines.
#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tarsk {

// Where in a file an error arose; every field optional.
struct ErrorContext {
  std::optional<std::string> file_path;
  std::optional<std::uint64_t> line;
  std::optional<std::uint64_t> byte_offset;
  std::optional<std::string> section;
  std::optional<std::string> entity_type;
  std::optional<std::string> table;
  [[nodiscard]] std::string to_string() const;   // "line 7, section ENTITIES" / "unknown location"
  bool operator==(const ErrorContext&) const = default;
};

enum class DxfErrc : std::uint8_t {
  Io = 0, ParseError = 1, UnexpectedGroupCode = 2, InvalidValue = 3, UnsupportedVersion = 4,
  UnknownEntity = 5, MissingSection = 6, InvalidFormat = 7, ReferenceNotFound = 8,
  WriteNotSupported = 9, InvalidGeometry = 10, UnexpectedEof = 11, BinaryFormatError = 12,
  ValidationError = 13, Other = 14,
};

class DxfError {
 public:
  struct Io { std::string message; bool operator==(const Io&) const = default; };
  struct ParseError {
    std::uint64_t line = 0;
    std::string message;
    std::optional<ErrorContext> context;
    bool operator==(const ParseError&) const = default;
  };
  struct UnexpectedGroupCode {
    std::int32_t found = 0;
    std::string expected;
    std::optional<ErrorContext> context;
    bool operator==(const UnexpectedGroupCode&) const = default;
  };
  struct InvalidValue {
    std::int32_t code = 0;
    std::string value;
    std::string expected;
    std::optional<ErrorContext> context;
    bool operator==(const InvalidValue&) const = default;
  };
  struct UnsupportedVersion { std::string version; bool operator==(const UnsupportedVersion&) const = default; };
  struct UnknownEntity {
    std::string name;
    std::optional<ErrorContext> context;
    bool operator==(const UnknownEntity&) const = default;
  };
  struct MissingSection { std::string name; bool operator==(const MissingSection&) const = default; };
  struct InvalidFormat { std::string message; bool operator==(const InvalidFormat&) const = default; };
  struct ReferenceNotFound {
    std::string ref_type;
    std::string name;
    bool operator==(const ReferenceNotFound&) const = default;
  };
  struct WriteNotSupported { std::string version; bool operator==(const WriteNotSupported&) const = default; };
  struct InvalidGeometry {
    std::string message;
    std::optional<ErrorContext> context;
    bool operator==(const InvalidGeometry&) const = default;
  };
  struct UnexpectedEof {
    std::string reading;
    std::optional<ErrorContext> context;
    bool operator==(const UnexpectedEof&) const = default;
  };
  struct BinaryFormatError {
    std::string message;
    std::optional<std::uint64_t> offset;
    bool operator==(const BinaryFormatError&) const = default;
  };
  struct ValidationError {
    std::string entity_type;
    std::string message;
    bool operator==(const ValidationError&) const = default;
  };
  struct Other { std::string message; bool operator==(const Other&) const = default; };

  // Alternative index == DxfErrc value.
  using Payload = std::variant<Io, ParseError, UnexpectedGroupCode, InvalidValue, UnsupportedVersion,
                               UnknownEntity, MissingSection, InvalidFormat, ReferenceNotFound,
                               WriteNotSupported, InvalidGeometry, UnexpectedEof, BinaryFormatError,
                               ValidationError, Other>;

  template <class T>
    requires std::is_constructible_v<Payload, T&&>
  DxfError(T&& payload) : payload_(std::forward<T>(payload)) {}  // NOLINT: implicit on purpose

  [[nodiscard]] DxfErrc code() const { return static_cast<DxfErrc>(payload_.index()); }
  [[nodiscard]] const Payload& payload() const { return payload_; }
  template <class T>
  [[nodiscard]] const T* as() const { return std::get_if<T>(&payload_); }
  // The line the error names, when it names one (a parse error, or a context with a line).
  [[nodiscard]] std::optional<std::uint64_t> line() const;
  [[nodiscard]] std::string to_string() const;
  bool operator==(const DxfError&) const = default;

  static DxfError parse(std::uint64_t line, std::string message) {
    return ParseError{line, std::move(message), std::nullopt};
  }

 private:
  Payload payload_;
};

template <class T>
using DxfResult = kit::Result<T, DxfError>;

}  // namespace tarsk
