#pragma once
// The header every entity record begins with: handle, layer, colour and the other members DXF
// gives to every entity, the handle references and the extended data.
#include <tarsk/types/point.hpp>
#include <tarsk/types/xdata.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarsk {

namespace color {
struct ByBlock { bool operator==(const ByBlock&) const = default; };
struct ByLayer { bool operator==(const ByLayer&) const = default; };
struct Index { std::uint8_t index = 0; bool operator==(const Index&) const = default; };
struct TrueColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const TrueColor&) const = default;
};
}  // namespace color

// Alternative index == the colour's tag: ByBlock 0, ByLayer 1, Index 2, TrueColor 3.
using Color = std::variant<color::ByBlock, color::ByLayer, color::Index, color::TrueColor>;

// Group 62: 0 ByBlock, 256 ByLayer, otherwise Index of the low byte of |v|.
[[nodiscard]] Color color_from_aci(std::int32_t value);
// Group 420: red in bits 16..23, green 8..15, blue 0..7.
[[nodiscard]] Color color_from_true(std::int32_t value);

struct HandlePointers {
  std::optional<Handle> owner;
  std::vector<Handle> soft_pointers;
  std::vector<Handle> hard_pointers;
  std::vector<Handle> arbitrary_pointers;
  std::vector<Handle> reactors;
  bool operator==(const HandlePointers&) const = default;
};

// Old-name to new-name maps of a table rename; lookups are exact (case-sensitive).
struct RenameTables {
  std::map<std::string, std::string> layers;
  std::map<std::string, std::string> linetypes;
  std::map<std::string, std::string> text_styles;
  std::map<std::string, std::string> blocks;
  std::map<std::string, std::string> dim_styles;
  std::map<std::string, std::string> app_ids;
};

struct EntityCommon {
  Handle handle = 0;
  std::string layer = "0";
  std::string linetype;
  Color color = color::ByLayer{};
  std::int16_t lineweight = -1;
  bool visible = true;
  bool paper_space = false;
  Point3D extrusion{0.0, 0.0, 1.0};
  XData xdata;
  HandlePointers pointers;
  double linetype_scale = 1.0;
  double thickness = 0.0;
  std::vector<std::string> subclass_markers;
  std::optional<Handle> xdictionary_handle;
  std::optional<std::int32_t> transparency;
  Handle material_handle = 0;
  Handle plot_style_handle = 0;
  std::string color_name;
  std::optional<std::int16_t> shadow_mode;
  std::vector<Handle> subclass_330_handles;

  // Layer, linetype and XDATA application names through their maps.
  void apply_renames(const RenameTables& renames);
  bool operator==(const EntityCommon&) const = default;
};

}  // namespace tarsk
