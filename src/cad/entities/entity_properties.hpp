#pragma once
// The properties every entity carries besides its geometry: layer, colour, linetype, lineweight,
// visibility, space, source handle, extended data and the object coordinate system. Plain and
// copyable; the copy is deep.

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvo::cad::entities {

// Entity colour; the alternative index is the serialised tag (0 ByLayer, 1 ByBlock, 2 Rgb, 3 Index).
struct ColorByLayer {
  constexpr bool operator==(const ColorByLayer&) const = default;
};
struct ColorByBlock {
  constexpr bool operator==(const ColorByBlock&) const = default;
};
struct ColorRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  constexpr bool operator==(const ColorRgb&) const = default;
};
struct ColorIndex {
  std::uint8_t index = 7;  // 1..255
  constexpr bool operator==(const ColorIndex&) const = default;
};
using EntityColor = std::variant<ColorByLayer, ColorByBlock, ColorRgb, ColorIndex>;

// Display dash family. Numbers are the serialised variant numbers.
enum class LinePatternKind : std::uint8_t {
  Continuous = 0,
  Dashed = 1,
  Dotted = 2,
  DashDot = 3,
  DashDotDot = 4,
  Hidden = 5,
  Center = 6,
  Phantom = 7,
  Border = 8,
  Divide = 9,
  ByLayer = 10,
  ByBlock = 11,
  Custom = 12,
};

struct LinePattern {
  LinePatternKind kind = LinePatternKind::ByLayer;
  std::vector<double> dashes;  // only for Custom: > 0 dash, < 0 gap, 0 dot
  bool operator==(const LinePattern&) const = default;
};

// One typed value of extended data (DXF group codes 1000..1071).
struct XDataValue {
  std::int16_t code = 1000;
  std::variant<std::string, double, std::int16_t, std::int32_t, kit::Vec3, std::vector<std::uint8_t>> value;
  bool operator==(const XDataValue&) const = default;
};

struct XDataGroup {
  std::string app_name;
  std::vector<XDataValue> values;
  bool operator==(const XDataGroup&) const = default;
};

struct MaterialMap {
  std::uint8_t kind = 0;  // 0..3
  kit::Vec3 first;
  kit::Vec3 second;
  double value = 0.0;
  std::array<double, 2> pair{0.0, 0.0};
  bool operator==(const MaterialMap&) const = default;
};

struct EntityProperties {
  std::string layer = "0";
  EntityColor color = ColorByLayer{};
  LinePattern linetype_pattern;
  float lineweight = 0.0f;  // millimetres; negative means ByLayer and is stored as -1.0
  bool visible = true;
  bool aux_flag = false;
  bool paper_space = false;
  std::string aux_text;
  std::string handle;  // upper-case hexadecimal, empty for entities made here
  double linetype_scale = 1.0;
  std::string linetype;  // empty means by layer
  double thickness = 0.0;
  bool has_xdictionary = false;
  std::optional<std::uint8_t> transparency;  // none = ByLayer; alpha, 0 opaque
  std::vector<std::string> aux_names;
  std::optional<MaterialMap> material_map;
  std::vector<XDataGroup> xdata;
  std::optional<std::string> material;
  std::optional<kit::Vec3> extrusion;  // none = world XY plane
  double elevation = 0.0;

  bool operator==(const EntityProperties&) const = default;
};

// The palette percentage of a transparency alpha: round(alpha / 255 * 90); "0 (opaque)" for 0.
std::string transparency_display(std::uint8_t alpha);

}  // namespace orvo::cad::entities
