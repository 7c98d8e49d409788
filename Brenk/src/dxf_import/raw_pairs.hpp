#pragma once
// Group codes built for the DXF library's kept-whole records: kinds it has no record for are
// written from these pairs as they stand.

#include <brenk/reader/bit_reader.hpp>

#include <tarsk/types/point.hpp>

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace brenk::dxf_import::detail {

class RawPairs {
 public:
  RawPairs& text(std::int32_t code, std::string value) {
    pairs_.push_back({code, std::move(value)});
    return *this;
  }
  // Non-finite values have no DXF form; they are written as 0.
  RawPairs& real(std::int32_t code, double value) {
    if (!std::isfinite(value)) return text(code, "0");
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;  // shortest round-trip digits
    return text(code, std::string(buf, end));
  }
  RawPairs& integer(std::int32_t code, std::int64_t value) { return text(code, std::to_string(value)); }
  RawPairs& handle(std::int32_t code, std::uint64_t value) { return text(code, fmt::format("{:X}", value)); }
  RawPairs& point(std::int32_t code, double x, double y, double z) {
    return real(code, x).real(code + 10, y).real(code + 20, z);
  }
  RawPairs& point(std::int32_t code, const reader::Point3& p) { return point(code, p.x, p.y, p.z); }
  RawPairs& point2(std::int32_t code, double x, double y) { return real(code, x).real(code + 10, y); }
  RawPairs& marker(std::string name) { return text(100, std::move(name)); }
  [[nodiscard]] std::vector<tarsk::RawPair> take() { return std::move(pairs_); }

 private:
  std::vector<tarsk::RawPair> pairs_;
};

}  // namespace brenk::dxf_import::detail
