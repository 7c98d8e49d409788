#pragma once
// ELLIPSE, SHAPE and TOLERANCE records with their entity facts.
#include <tarsk/entities/entity.hpp>

#include <string>

namespace tarsk {

struct Ellipse {
  EntityCommon common;
  Point3D center;
  Point3D major_axis{1.0, 0.0, 0.0};   // from the centre to one end of the major axis
  double ratio = 0.5;                  // minor / major, 0 to 1
  double start_param = 0.0;            // radians
  double end_param = 6.283185307179586;
  Point3D extrusion{0.0, 0.0, 1.0};
  bool operator==(const Ellipse&) const = default;
};

struct Shape {
  EntityCommon common;
  Point3D position;
  double size = 1.0;
  std::string name;
  double rotation = 0.0;
  double x_scale = 1.0;
  double oblique_angle = 0.0;
  double thickness = 0.0;
  bool operator==(const Shape&) const = default;
};

// A geometric tolerance frame.
struct Tolerance {
  EntityCommon common;
  std::string dim_style = "STANDARD";
  Point3D insertion_point;
  Point3D direction{1.0, 0.0, 0.0};
  std::string tolerance_string;
  Point3D extrusion{0.0, 0.0, 1.0};
  bool operator==(const Tolerance&) const = default;
};

DxfEntityKind kind_of(const Ellipse&);
DxfEntityKind kind_of(const Shape&);
DxfEntityKind kind_of(const Tolerance&);
// The whole ellipse's box in its plane's coordinates (the arc's parameters are not used).
std::optional<BoundingBox> bounds_of(const Ellipse&);
std::optional<BoundingBox> bounds_of(const Shape&);
std::optional<BoundingBox> bounds_of(const Tolerance&);

}  // namespace tarsk
