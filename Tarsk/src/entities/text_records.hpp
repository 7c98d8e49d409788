#pragma once
// RTEXT (text from an expression) and ARCALIGNEDTEXT (text along an arc) records.
#include <tarsk/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

struct RText {
  EntityCommon common;
  Point3D insertion_point;
  double height = 2.5;
  double rotation = 0.0;   // radians
  std::string style = "Standard";
  std::string expression;
  std::int16_t type_flags = 1;
  std::vector<RawPair> proxy_graphics;   // 160 and 310 pairs, in file order
  bool operator==(const RText&) const = default;
};

enum class ArcTextAlignment : std::uint8_t { Left = 1, Center = 2, Right = 3, Fit = 4 };
enum class ArcTextPosition : std::uint8_t { Concave = 1, Convex = 2 };

struct ArcAlignedText {
  EntityCommon common;
  std::string text;
  std::string font = "Arial";
  std::string bigfont;
  std::string style = "Standard";
  Point3D center;
  double radius = 10.0;
  double height = 2.5;
  double width_factor = 1.0;
  double char_spacing = 0.0;
  double offset = 0.0;
  double right_offset = 0.0;
  double left_offset = 0.0;
  double start_angle = 0.0;                 // radians
  double end_angle = 3.141592653589793;     // radians
  bool is_reversed = false;
  std::int16_t direction = 1;
  ArcTextAlignment alignment = ArcTextAlignment::Left;
  ArcTextPosition position = ArcTextPosition::Concave;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  std::int16_t wizard_flag = 0;
  std::optional<std::string> arc_handle;   // hexadecimal, as written
  bool operator==(const ArcAlignedText&) const = default;
};

DxfEntityKind kind_of(const RText&);
DxfEntityKind kind_of(const ArcAlignedText&);
std::optional<BoundingBox> bounds_of(const RText&);
// The arc's whole circle: the text stays on it.
std::optional<BoundingBox> bounds_of(const ArcAlignedText&);

}  // namespace tarsk
