#pragma once
// DwgError: the one error value of every DWG read. code() gives the kind, to_string() the text
// shown to users, debug_string() the structural form used in diagnostic lines.

#include <brenk/version.hpp>
#include <kit/fs.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace brenk {

enum class DwgErrc : std::uint8_t {
  Io = 0,
  InvalidVersion = 1,
  UnsupportedVersion = 2,
  InvalidHeader = 3,
  SentinelMismatch = 4,
  CrcMismatch = 5,
  Decompression = 6,
  UnknownObjectType = 7,
  HandleNotFound = 8,
  UnexpectedEof = 9,
  Parse = 10,
  NotImplemented = 11,
  NotImplementedOwned = 12,
  EncryptedFile = 13,
};

class DwgError {
 public:
  struct Io { kit::IoError error; bool operator==(const Io&) const = default; };
  struct InvalidVersion { std::string tag; bool operator==(const InvalidVersion&) const = default; };
  struct UnsupportedVersion { DwgVersion version; bool operator==(const UnsupportedVersion&) const = default; };
  struct InvalidHeader { std::string_view text; bool operator==(const InvalidHeader&) const = default; };
  struct SentinelMismatch { std::string_view section; bool operator==(const SentinelMismatch&) const = default; };
  struct CrcMismatch {
    std::string_view section;
    std::uint32_t expected = 0;
    std::uint32_t actual = 0;
    bool operator==(const CrcMismatch&) const = default;
  };
  struct Decompression { std::string text; bool operator==(const Decompression&) const = default; };
  struct UnknownObjectType { std::uint16_t code; bool operator==(const UnknownObjectType&) const = default; };
  struct HandleNotFound { std::uint64_t handle; bool operator==(const HandleNotFound&) const = default; };
  struct UnexpectedEof { std::uint64_t bit_position; bool operator==(const UnexpectedEof&) const = default; };
  struct Parse {
    std::uint64_t offset = 0;
    std::string message;
    bool operator==(const Parse&) const = default;
  };
  struct NotImplemented { std::string_view text; bool operator==(const NotImplemented&) const = default; };
  struct NotImplementedOwned { std::string text; bool operator==(const NotImplementedOwned&) const = default; };
  struct EncryptedFile { bool operator==(const EncryptedFile&) const = default; };

  using Payload = std::variant<Io, InvalidVersion, UnsupportedVersion, InvalidHeader, SentinelMismatch, CrcMismatch,
                               Decompression, UnknownObjectType, HandleNotFound, UnexpectedEof, Parse,
                               NotImplemented, NotImplementedOwned, EncryptedFile>;

  DwgError(Payload payload) : payload_(std::move(payload)) {}  // NOLINT: implicit by design

  // Shorthands for the kinds the reader raises most.
  static DwgError invalid_header(std::string_view fixed_text) { return DwgError(InvalidHeader{fixed_text}); }
  static DwgError decompression(std::string text) { return DwgError(Decompression{std::move(text)}); }
  static DwgError eof(std::uint64_t bit_position) { return DwgError(UnexpectedEof{bit_position}); }

  [[nodiscard]] DwgErrc code() const noexcept { return static_cast<DwgErrc>(payload_.index()); }
  [[nodiscard]] const Payload& payload() const noexcept { return payload_; }
  template <class T>
  [[nodiscard]] const T* get_if() const noexcept { return std::get_if<T>(&payload_); }

  // The user-facing message ("unexpected end of data at bit 85").
  [[nodiscard]] std::string to_string() const;
  // The structural form ("UnexpectedEof { bit_position: 85 }").
  [[nodiscard]] std::string debug_string() const;

  bool operator==(const DwgError&) const = default;

 private:
  Payload payload_;
};

template <class T>
using DwgResult = kit::Result<T, DwgError>;

// Quotes a text with escapes, as the structural forms show texts.
[[nodiscard]] std::string debug_quote(std::string_view text);

}  // namespace brenk
