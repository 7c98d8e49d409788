#pragma once
// SPLINE, LEADER and MLINE records.
#include <tarsk/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

// The flag word of code 70, as read.
struct SplineFlags {
  std::int16_t value = 0;
  bool operator==(const SplineFlags&) const = default;
};

struct Spline {
  EntityCommon common;
  SplineFlags flags;
  std::int16_t degree = 3;   // 1 to 11
  std::vector<double> knots;
  std::vector<Point3D> control_points;
  std::vector<double> weights;
  std::vector<Point3D> fit_points;
  double knot_tolerance = 1e-7;
  double control_tolerance = 1e-7;
  double fit_tolerance = 1e-10;
  std::optional<Point3D> start_tangent;
  std::optional<Point3D> end_tangent;
  Point3D normal{0.0, 0.0, 1.0};

  // A spline of `degree` (clamped to 1..11) through `controls` with a clamped uniform knot vector.
  [[nodiscard]] static Spline from_control_points(std::int16_t degree, std::vector<Point3D> controls);
  bool operator==(const Spline&) const = default;
};

enum class LeaderPathType : std::uint8_t { Straight = 0, Spline = 1 };

struct Leader {
  EntityCommon common;
  std::string dim_style = "STANDARD";
  bool arrowhead = true;
  LeaderPathType path_type = LeaderPathType::Straight;
  std::vector<Point3D> vertices;
  bool has_hookline = false;
  bool hookline_direction = true;
  double text_height = 0.0;
  double text_width = 0.0;
  Point3D normal{0.0, 0.0, 1.0};
  Handle annotation_handle = 0;
  std::int16_t annotation_type = 3;
  std::optional<Point3D> horizontal_direction;
  std::optional<Point3D> hookline_offset;
  std::optional<Point3D> annotation_offset;
  bool operator==(const Leader&) const = default;
};

enum class MLineJustification : std::uint8_t { Top = 0, Zero = 1, Bottom = 2 };

struct MLineFlags {
  bool has_vertices = false;
  bool closed = false;
  bool suppress_start_caps = false;
  bool suppress_end_caps = false;
  bool operator==(const MLineFlags&) const = default;
};

struct MLineVertex {
  Point3D location;
  Point3D direction{1.0, 0.0, 0.0};
  Point3D miter_direction{0.0, 1.0, 0.0};
  std::vector<std::vector<double>> element_parameters;     // one list per style element
  std::vector<std::vector<double>> area_fill_parameters;
  bool operator==(const MLineVertex&) const = default;
};

struct MLine {
  EntityCommon common;
  std::string style_name = "Standard";
  Handle style_handle = 0;
  Point3D start_point;
  double scale = 1.0;
  MLineJustification justification = MLineJustification::Zero;
  MLineFlags flags;
  std::int16_t num_style_elements = 2;
  Point3D normal{0.0, 0.0, 1.0};
  std::vector<MLineVertex> vertices;
  bool operator==(const MLine&) const = default;
};

DxfEntityKind kind_of(const Spline&);
DxfEntityKind kind_of(const Leader&);
DxfEntityKind kind_of(const MLine&);
// The control points' box (fit points when there are none): the curve stays inside it.
std::optional<BoundingBox> bounds_of(const Spline&);
std::optional<BoundingBox> bounds_of(const Leader&);
std::optional<BoundingBox> bounds_of(const MLine&);

}  // namespace tarsk
