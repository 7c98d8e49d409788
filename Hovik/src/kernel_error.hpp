#pragma once
// The error value of every fallible kernel operation. Messages are Turkish and begin with the
// operation's name and a colon ("split_edge: tanımsız edge"); callers outside the kernel embed the
// debug form, so it is part of the interface.

#include <cstdint>
#include <string>
#include <string_view>

namespace hovik {

enum class KernelErrc : std::uint8_t {
  InvalidGeometry = 0,  // constructor rules of geometry, fitting failures
  InvalidTopology = 1,  // stale handles, edit preconditions, broken internal links
  Numeric = 2,          // numerical failure
};

class KernelError {
 public:
  KernelError(KernelErrc code, std::string message) : code_(code), message_(std::move(message)) {}
  static KernelError invalid_geometry(std::string message) { return {KernelErrc::InvalidGeometry, std::move(message)}; }
  static KernelError invalid_topology(std::string message) { return {KernelErrc::InvalidTopology, std::move(message)}; }
  static KernelError numeric(std::string message) { return {KernelErrc::Numeric, std::move(message)}; }

  KernelErrc code() const { return code_; }
  const std::string& message() const { return message_; }

  // Display form: "geçersiz geometri: {}", "geçersiz topoloji: {}", "sayısal hata: {}".
  std::string to_string() const;
  // Debug form: InvalidTopology("boş loop"), the message quoted with backslash escapes.
  std::string debug() const;
  // Pretty debug form: the quoted message on its own line, indented four spaces, then a comma.
  std::string debug_pretty() const;

  bool operator==(const KernelError&) const = default;

 private:
  KernelErrc code_;
  std::string message_;
};

std::string_view errc_name(KernelErrc code);

// Refusals of the whole-body rigid motions.
enum class TransformError : std::uint8_t {
  NoSuchBody = 0,  // the body handle is stale
  NotRigid = 1,    // not a proper rotation, or a mirror normal too short
};

std::string_view transform_error_name(TransformError e);  // "NoSuchBody", "NotRigid"

}  // namespace hovik
