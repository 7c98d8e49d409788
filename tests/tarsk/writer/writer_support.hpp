#pragma once
// Helpers of the writer tests: pairs of written ASCII text, binary DXF (R13 and later record
// form) turned back into ASCII text, entity counts per DXF type name.
#include <tarsk/reader/pair.hpp>
#include <tarsk/sections/document.hpp>
#include <tarsk/writer/pair_output.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarsk_writer_test {

using Counts = std::map<std::string, std::size_t>;

// Top-level entities of both lists and the entities of every block definition.
inline Counts count_types(const tarsk::DxfDocument& doc) {
  Counts counts;
  for (const tarsk::DxfEntityBox& e : doc.entities) ++counts[std::string(e->type_name())];
  for (const tarsk::DxfEntityBox& e : doc.paper_space_entities) ++counts[std::string(e->type_name())];
  for (const auto& [name, block] : doc.blocks) {
    for (const tarsk::DxfEntityBox& e : block.entities) ++counts[std::string(e->type_name())];
  }
  return counts;
}

// Written reals carry 16 decimals and are read back by a fast parser, so values compare to
// within a few units in the last place.
inline bool near(double a, double b) {
  if (a == b) return true;
  return std::fabs(a - b) <= 1e-12 * std::max({1.0, std::fabs(a), std::fabs(b)});
}
inline bool near(const tarsk::Point3D& a, const tarsk::Point3D& b) {
  return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// (code, value) pairs of ASCII DXF text with CR LF or LF line ends.
inline std::vector<std::pair<int, std::string>> pairs_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    at = end + 1;
  }
  std::vector<std::pair<int, std::string>> out;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const auto code = std::string(tarsk::trim_ws(lines[i]));
    out.emplace_back(std::stoi(code), lines[i + 1]);
  }
  return out;
}

// Binary DXF of R13 and later (two-byte group codes) as ASCII text; none when malformed.
inline std::optional<std::string> binary_to_ascii(const std::string& bytes) {
  using tarsk::writer::BinaryValue;
  if (!bytes.starts_with(tarsk::writer::kBinarySentinel)) return std::nullopt;
  std::size_t at = tarsk::writer::kBinarySentinel.size();
  std::string out;
  auto take = [&](std::size_t n) -> std::optional<std::uint64_t> {
    if (at + n > bytes.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += n;
    return v;
  };
  while (at < bytes.size()) {
    auto code16 = take(2);
    if (!code16) return std::nullopt;
    const int code = static_cast<std::int16_t>(*code16);
    std::string value;
    switch (tarsk::writer::binary_value_of(code)) {
      case BinaryValue::Text: {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos) return std::nullopt;
        value = bytes.substr(at, end - at);
        at = end + 1;
        break;
      }
      case BinaryValue::Real: {
        auto v = take(8);
        if (!v) return std::nullopt;
        value = tarsk::writer::format_real(std::bit_cast<double>(*v), 15);
        break;
      }
      case BinaryValue::Int16: {
        auto v = take(2);
        if (!v) return std::nullopt;
        value = std::to_string(static_cast<std::int16_t>(*v));
        break;
      }
      case BinaryValue::Int32: {
        auto v = take(4);
        if (!v) return std::nullopt;
        value = std::to_string(static_cast<std::int32_t>(*v));
        break;
      }
      case BinaryValue::Int64: {
        auto v = take(8);
        if (!v) return std::nullopt;
        value = std::to_string(static_cast<std::int64_t>(*v));
        break;
      }
      case BinaryValue::Bool: {
        auto v = take(1);
        if (!v) return std::nullopt;
        value = std::to_string(*v);
        break;
      }
      case BinaryValue::Bytes: {
        auto n = take(1);
        if (!n || at + *n > bytes.size()) return std::nullopt;
        value = tarsk::writer::hex_bytes(std::string_view(bytes).substr(at, *n));
        at += *n;
        break;
      }
    }
    out += std::to_string(code) + "\n" + value + "\n";
  }
  return out;
}

}  // namespace tarsk_writer_test
