#pragma once
// MPOLYGON: a filled polygon of polyline boundaries with a pattern or gradient fill.
#include <tarsk/entities/hatch.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

enum class MPolygonFillType : std::uint8_t { Solid = 0, Pattern = 1 };

struct MPolygonBoundary {
  std::vector<Point3D> vertices;
  std::vector<double> bulges;   // one per vertex; 0 for a straight segment
  bool is_closed = false;
  bool is_outer = false;
  bool operator==(const MPolygonBoundary&) const = default;
};

struct MPolygon {
  EntityCommon common;
  std::string pattern_name;
  std::int32_t fill_color = 256;
  MPolygonFillType fill_type = MPolygonFillType::Solid;
  double pattern_scale = 1.0;
  double pattern_angle = 0.0;
  HatchStyle style = HatchStyle::Normal;
  Point3D normal{0.0, 0.0, 1.0};
  double elevation = 0.0;
  Point3D offset;
  std::vector<MPolygonBoundary> boundaries;
  std::optional<HatchGradientData> gradient;
  std::optional<std::int16_t> solid_fill_flag;
  std::optional<std::int16_t> pattern_type;
  std::optional<std::int16_t> pattern_double;
  std::optional<std::int32_t> num_degenerate;
  std::optional<Point3D> pattern_offset;
  std::vector<RawPair> pattern_def_raw;   // the pattern definition's pairs, written back unchanged
  bool operator==(const MPolygon&) const = default;
};

DxfEntityKind kind_of(const MPolygon&);
// The box of every boundary vertex; none without any.
std::optional<BoundingBox> bounds_of(const MPolygon&);

}  // namespace tarsk
