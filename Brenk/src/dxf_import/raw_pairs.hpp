#pragma once
// Group codes built for the DXF library's kept-whole records: kinds it has no record for are
// written from these pairs as they stand.

#include <brenk/reader/bit_reader.hpp>

#include <tarsk/types/point.hpp>
#include <tarsk/types/xdata.hpp>

#include <kit/overloaded.hpp>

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

// Extended data as group codes at the end of a kept-whole record, whose writer does not write the
// record's own extended data.
inline void append_xdata(RawPairs& p, const tarsk::XData& xdata) {
  for (const tarsk::XDataBlock& block : xdata.blocks) {
    p.text(1001, block.app_name);
    for (const tarsk::XDataValue& v : block.values) {
      std::visit(kit::overloaded{
                     [&](const tarsk::xdata::String& x) { p.text(1000, x.text); },
                     [&](const tarsk::xdata::AppName& x) { p.text(1001, x.text); },
                     [&](const tarsk::xdata::LayerName& x) { p.text(1003, x.text); },
                     [&](const tarsk::xdata::BinaryChunk& x) {
                       std::string hex;
                       for (std::uint8_t b : x.bytes) hex += fmt::format("{:02X}", b);
                       p.text(1004, std::move(hex));
                     },
                     [&](const tarsk::xdata::Handle& x) { p.handle(1005, x.value); },
                     [&](const tarsk::xdata::Point3D& x) { p.point(1010, x.p.x, x.p.y, x.p.z); },
                     [&](const tarsk::xdata::WorldSpacePosition& x) { p.point(1011, x.p.x, x.p.y, x.p.z); },
                     [&](const tarsk::xdata::WorldSpaceDisplacement& x) { p.point(1012, x.p.x, x.p.y, x.p.z); },
                     [&](const tarsk::xdata::Direction& x) { p.point(1013, x.p.x, x.p.y, x.p.z); },
                     [&](const tarsk::xdata::Real& x) { p.real(1040, x.value); },
                     [&](const tarsk::xdata::Distance& x) { p.real(1041, x.value); },
                     [&](const tarsk::xdata::ScaleFactor& x) { p.real(1042, x.value); },
                     [&](const tarsk::xdata::Integer16& x) { p.integer(1070, x.value); },
                     [&](const tarsk::xdata::Integer32& x) { p.integer(1071, x.value); },
                     [&](const tarsk::xdata::ControlStringOpen&) { p.text(1002, "{"); },
                     [&](const tarsk::xdata::ControlStringClose&) { p.text(1002, "}"); },
                 },
                 v);
    }
  }
}

}  // namespace brenk::dxf_import::detail
