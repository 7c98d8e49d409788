#pragma once
// The HATCH record: boundary paths (polyline or edge paths, each with the handles of the objects
// it was made from), pattern lines, seed points and an optional gradient.
#include <tarsk/entities/entity.hpp>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tarsk {

namespace hatch_edge {
struct Line {
  Point3D start;
  Point3D end;
  bool operator==(const Line&) const = default;
};
struct Arc {
  Point3D center;
  double radius = 0.0;
  double start_angle = 0.0;   // degrees, as read
  double end_angle = 0.0;
  bool is_ccw = false;
  bool operator==(const Arc&) const = default;
};
struct EllipseArc {
  Point3D center;
  Point3D major_axis;   // from the centre
  double ratio = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;
  bool is_ccw = false;
  bool operator==(const EllipseArc&) const = default;
};
struct Spline {
  std::int16_t degree = 0;
  bool rational = false;
  bool periodic = false;
  std::vector<double> knots;
  std::vector<Point3D> control_points;
  std::vector<double> weights;
  bool operator==(const Spline&) const = default;
};
}  // namespace hatch_edge

using HatchEdge = std::variant<hatch_edge::Line, hatch_edge::Arc, hatch_edge::EllipseArc, hatch_edge::Spline>;

struct HatchBoundaryPath {
  std::int32_t path_type = 0;                                  // code 92; bit 2: polyline path
  std::vector<HatchEdge> edges;                                // edge paths
  std::vector<std::pair<Point3D, double>> polyline_vertices;   // polyline paths: vertex, bulge
  bool is_closed = false;                                      // polyline paths only
  std::vector<std::string> source_object_handles;              // hexadecimal, as written
  [[nodiscard]] bool is_polyline() const { return (path_type & 2) != 0; }
  bool operator==(const HatchBoundaryPath&) const = default;
};

enum class HatchStyle : std::uint8_t { Normal = 0, Outer = 1, Ignore = 2 };
enum class HatchPatternType : std::uint8_t { UserDefined = 0, Predefined = 1, Custom = 2 };

struct HatchPatternLine {
  double angle = 0.0;
  double base_x = 0.0;
  double base_y = 0.0;
  double offset_x = 0.0;
  double offset_y = 0.0;
  std::vector<double> dash_pattern;
  bool operator==(const HatchPatternLine&) const = default;
};

struct HatchGradientData {
  std::string gradient_name = "LINEAR";
  double gradient_angle = 0.0;
  double centered = 0.0;
  bool one_color = false;
  double tint = 0.0;
  std::int16_t color1_aci = 0;
  std::int16_t color2_aci = 0;
  std::int32_t color1_true = 0;
  std::int32_t color2_true = 0;
  bool operator==(const HatchGradientData&) const = default;
};

struct Hatch {
  EntityCommon common;
  std::string pattern_name;
  bool solid_fill = false;
  bool associative = false;
  std::vector<HatchBoundaryPath> boundary_paths;
  HatchStyle style = HatchStyle::Normal;
  HatchPatternType pattern_type = HatchPatternType::UserDefined;
  double pattern_angle = 0.0;
  double pattern_scale = 1.0;
  bool pattern_double = false;
  std::vector<HatchPatternLine> pattern_definitions;
  std::vector<Point3D> seed_points;
  double elevation = 0.0;
  Point3D extrusion{0.0, 0.0, 1.0};
  std::optional<HatchGradientData> gradient;
  std::optional<double> pixel_size;

  // A solid fill of one boundary path on layer "0" with the predefined "SOLID" pattern.
  [[nodiscard]] static Hatch solid(HatchBoundaryPath path);
  bool operator==(const Hatch&) const = default;
};

DxfEntityKind kind_of(const Hatch&);
// The box of every path's vertices and edges (arcs and elliptic arcs whole).
std::optional<BoundingBox> bounds_of(const Hatch&);

}  // namespace tarsk
