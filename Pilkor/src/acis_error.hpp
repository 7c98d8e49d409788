#pragma once
// The error of every ACIS operation (reading and writing, SAT and SAB): nine kinds, each with a
// fixed display text (Turkish, as the rest of the kernel's messages). Offsets are byte offsets
// into the stream after its header.

#include <hovik/kernel_error.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace pilkor {

enum class AcisErrc : std::uint8_t {
  Io = 0,
  Syntax = 1,
  Header = 2,
  UnsupportedVersion = 3,
  UnresolvedReference = 4,
  RecordAlignment = 5,
  GeometryConversion = 6,
  OpaqueNotLossless = 7,
  Kernel = 8,
};

class AcisError {
 public:
  static AcisError io(std::string system_text);
  static AcisError syntax(std::uint64_t offset, std::string message);
  static AcisError header(std::string message);
  static AcisError unsupported_version(std::uint32_t version);
  static AcisError unresolved_reference(std::int64_t record);
  static AcisError record_alignment(std::uint64_t entity, std::uint64_t offset, std::string message);
  static AcisError geometry(std::int64_t record, std::string kind_name, std::string message);
  static AcisError opaque_not_lossless(std::string type_name);
  static AcisError kernel(hovik::KernelError error);

  AcisErrc code() const { return code_; }
  const std::string& message() const { return message_; }
  std::uint64_t offset() const { return offset_; }
  std::int64_t record() const { return record_; }
  const std::string& kind_name() const { return kind_name_; }
  const std::optional<hovik::KernelError>& kernel_error() const { return kernel_; }

  // The display text ("sözdizimi hatası (ofset 12): ...").
  std::string to_string() const;

  bool operator==(const AcisError&) const = default;

 private:
  explicit AcisError(AcisErrc code) : code_(code) {}
  AcisErrc code_;
  std::string message_;      // message, system text or type name
  std::uint64_t offset_ = 0; // Syntax, RecordAlignment
  std::uint64_t entity_ = 0; // RecordAlignment
  std::int64_t record_ = 0;  // UnresolvedReference, GeometryConversion
  std::uint32_t version_ = 0;
  std::string kind_name_;    // GeometryConversion
  std::optional<hovik::KernelError> kernel_;
};

}  // namespace pilkor
