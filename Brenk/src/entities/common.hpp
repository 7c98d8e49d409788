#pragma once
// Extended data in its byte form: one application's items, each a byte code (the DXF group code
// minus 1000) and its payload, concatenated. Texts are 8-bit before R2007, UTF-16 from R2007.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace brenk::entities {

struct XDataItem {
  struct String { std::string text; bool operator==(const String&) const = default; };
  struct ControlString { bool open = true; bool operator==(const ControlString&) const = default; };
  struct LayerRef { std::uint64_t handle = 0; bool operator==(const LayerRef&) const = default; };
  struct BinaryChunk { std::vector<std::uint8_t> bytes; bool operator==(const BinaryChunk&) const = default; };
  struct Handle { std::uint64_t handle = 0; bool operator==(const Handle&) const = default; };
  template <int Code>
  struct Triple { double x = 0, y = 0, z = 0; bool operator==(const Triple&) const = default; };
  template <int Code>
  struct Number { double value = 0; bool operator==(const Number&) const = default; };
  struct Integer16 { std::int16_t value = 0; bool operator==(const Integer16&) const = default; };
  struct Integer32 { std::int32_t value = 0; bool operator==(const Integer32&) const = default; };
  using Point3D = Triple<10>;
  using WorldSpacePosition = Triple<11>;
  using WorldSpaceDisplacement = Triple<12>;
  using Direction = Triple<13>;
  using Real = Number<40>;
  using Distance = Number<41>;
  using ScaleFactor = Number<42>;

  std::variant<String, ControlString, LayerRef, BinaryChunk, Handle, Point3D, WorldSpacePosition,
               WorldSpaceDisplacement, Direction, Real, Distance, ScaleFactor, Integer16, Integer32>
      value;
  bool operator==(const XDataItem&) const = default;
};

enum class XDataText : std::uint8_t { Bytes, Utf16 };  // before R2007 / R2007 and later

// The items of one application's bytes, or nullopt when a byte code is unknown or an item runs
// past the end (the caller then leaves that application's data out).
[[nodiscard]] std::optional<std::vector<XDataItem>> parse_xdata(std::span<const std::uint8_t> bytes, XDataText text);

// The byte form of `items`. Chunks longer than 255 bytes and texts longer than 65,535 units are cut.
[[nodiscard]] std::vector<std::uint8_t> encode_xdata(std::span<const XDataItem> items, XDataText text);

}  // namespace brenk::entities
