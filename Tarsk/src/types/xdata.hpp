#pragma once
// Extended data (XDATA): values attached to an entity by registered applications, grouped in
// one block per application name.
#include <tarsk/types/point.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarsk {

namespace xdata {
struct String { std::string text; bool operator==(const String&) const = default; };
struct AppName { std::string text; bool operator==(const AppName&) const = default; };
struct LayerName { std::string text; bool operator==(const LayerName&) const = default; };
struct BinaryChunk { std::vector<std::uint8_t> bytes; bool operator==(const BinaryChunk&) const = default; };
struct Handle { tarsk::Handle value = 0; bool operator==(const Handle&) const = default; };
struct Point3D { tarsk::Point3D p; bool operator==(const Point3D&) const = default; };
struct WorldSpacePosition { tarsk::Point3D p; bool operator==(const WorldSpacePosition&) const = default; };
struct WorldSpaceDisplacement { tarsk::Point3D p; bool operator==(const WorldSpaceDisplacement&) const = default; };
struct Direction { tarsk::Point3D p; bool operator==(const Direction&) const = default; };
struct Real { double value = 0; bool operator==(const Real&) const = default; };
struct Distance { double value = 0; bool operator==(const Distance&) const = default; };
struct ScaleFactor { double value = 0; bool operator==(const ScaleFactor&) const = default; };
struct Integer16 { std::int16_t value = 0; bool operator==(const Integer16&) const = default; };
struct Integer32 { std::int32_t value = 0; bool operator==(const Integer32&) const = default; };
struct ControlStringOpen { bool operator==(const ControlStringOpen&) const = default; };
struct ControlStringClose { bool operator==(const ControlStringClose&) const = default; };
}  // namespace xdata

// Alternative index == the value's tag (String 0 ... ControlStringClose 15).
using XDataValue = std::variant<xdata::String, xdata::AppName, xdata::LayerName, xdata::BinaryChunk,
                                xdata::Handle, xdata::Point3D, xdata::WorldSpacePosition,
                                xdata::WorldSpaceDisplacement, xdata::Direction, xdata::Real,
                                xdata::Distance, xdata::ScaleFactor, xdata::Integer16, xdata::Integer32,
                                xdata::ControlStringOpen, xdata::ControlStringClose>;

// The point of a point-kind value (Point3D, WorldSpacePosition, ...), else nullptr.
[[nodiscard]] Point3D* xdata_point(XDataValue& value);

struct XDataBlock {
  std::string app_name;
  std::vector<XDataValue> values;
  bool operator==(const XDataBlock&) const = default;
};

struct XData {
  std::vector<XDataBlock> blocks;
  // The block named exactly `app_name`, appended empty when there is none.
  XDataBlock& block_mut(std::string_view app_name);
  // The first block named exactly `app_name`, or nullptr.
  [[nodiscard]] const XDataBlock* find(std::string_view app_name) const;
  bool operator==(const XData&) const = default;
};

// One value from a group code (1000..1071) and its trimmed text; none when the text does not
// convert or the code has no kind. A 1004 chunk skips non-hexadecimal digit pairs.
[[nodiscard]] std::optional<XDataValue> parse_xdata_value(std::int32_t code, std::string_view text);

}  // namespace tarsk
