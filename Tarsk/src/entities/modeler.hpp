#pragma once
// Modeler-geometry records: BODY, 3DSOLID, REGION, SURFACE and PLANESURFACE. Their ACIS data
// stays as the file's lines; every pair of their own is kept too, so the writers can put the
// entity back as it was read.
#include <tarsk/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

struct Body {
  EntityCommon common;
  std::int16_t version = 1;
  std::vector<std::string> acis_data;        // one line per code 1 or 3, trimmed
  std::vector<RawPair> raw_modeler_data;     // every own pair, trimmed, in file order
  std::optional<std::string> history_handle;
  bool operator==(const Body&) const = default;
};

struct Solid3D {
  EntityCommon common;
  std::int16_t version = 1;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  std::optional<std::string> history_handle;
  std::optional<std::string> acis_guid;
  bool operator==(const Solid3D&) const = default;
};

struct Region {
  EntityCommon common;
  std::int16_t version = 1;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const Region&) const = default;
};

enum class SurfaceType : std::uint8_t {
  Extruded = 0, Revolved = 1, Swept = 2, Lofted = 3, Nurbs = 4, Planar = 5, Network = 6, Blend = 7, Patch = 8,
};

struct SurfaceWireFlags {
  bool show_u_isolines = false;
  bool show_v_isolines = false;
  bool operator==(const SurfaceWireFlags&) const = default;
};

struct Surface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  SurfaceType surface_type = SurfaceType::Extruded;
  SurfaceWireFlags wire_flags;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const Surface&) const = default;
};

struct PlaneSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const PlaneSurface&) const = default;
};

enum class SweepAlignment : std::uint8_t { NoAlignment = 0, AlignSweepEntity = 1, TranslateSweepEntity = 2, TranslatePath = 3 };
enum class LoftNormals : std::uint8_t {
  Ruled = 0, SmoothFit = 1, StartCrossSection = 2, EndCrossSection = 3, StartAndEndCrossSection = 4,
  AllCrossSections = 5, NoNormals = 6,
};

// The surfaces made by a modelling operation: the ACIS data plus the operation's parameters (the
// file's subclass of each kind). A record read from a file is written back from its pairs.
struct ExtrudedSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::int32_t class_version = 0;
  Point3D sweep_vector{0.0, 0.0, 1.0};
  Point3D reference_vector{1.0, 0.0, 0.0};
  double draft_angle = 0.0;
  double draft_start_distance = 0.0;
  double draft_end_distance = 0.0;
  double twist_angle = 0.0;
  double scale_factor = 1.0;
  double align_angle = 0.0;
  bool is_solid = false;
  std::int16_t sweep_alignment = 0;
  bool bank = false;
  bool align_start = false;
  bool base_point_set = false;
  bool sweep_transform_computed = false;
  bool path_transform_computed = false;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const ExtrudedSurface&) const = default;
};

struct RevolvedSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::int32_t class_version = 0;
  Point3D axis_point;
  Point3D axis_direction;
  double revolve_angle = 0.0;   // radians
  double start_angle = 0.0;
  bool is_solid = false;
  bool close_to_axis = false;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const RevolvedSurface&) const = default;
};

struct SweptSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::int32_t class_version = 0;
  Point3D reference_vector{1.0, 0.0, 0.0};
  double draft_angle = 0.0;
  double draft_start_distance = 0.0;
  double draft_end_distance = 0.0;
  double twist_angle = 0.0;
  double scale_factor = 1.0;
  double align_angle = 0.0;
  bool is_solid = false;
  SweepAlignment sweep_alignment = SweepAlignment::NoAlignment;
  bool align_start = false;
  bool bank = false;
  bool base_point_set = false;
  bool sweep_transform_computed = false;
  bool path_transform_computed = false;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const SweptSurface&) const = default;
};

struct LoftedSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::int32_t class_version = 0;
  double start_draft_angle = 0.0;
  double end_draft_angle = 0.0;
  double start_draft_magnitude = 0.0;
  double end_draft_magnitude = 0.0;
  bool arc_length_param = false;
  bool no_twist = false;
  bool align_direction = false;
  bool simple_surfaces = false;
  bool closed_surfaces = false;
  bool is_solid = false;
  bool ruled_surface = false;
  bool virtual_guide = false;
  LoftNormals loft_normals = LoftNormals::Ruled;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const LoftedSurface&) const = default;
};

// A NURBS surface: its net, knots and weights beside the ACIS data.
struct NurbSurface {
  EntityCommon common;
  std::int16_t version = 1;
  std::int16_t u_isolines = 6;
  std::int16_t v_isolines = 6;
  std::int16_t u_degree = 3;
  std::int16_t v_degree = 3;
  bool u_periodic = false;
  bool v_periodic = false;
  bool u_closed = false;
  bool v_closed = false;
  bool rational = false;
  std::vector<double> u_knots;
  std::vector<double> v_knots;
  std::vector<Point3D> control_points;
  std::vector<double> weights;
  std::int32_t u_count = 0;
  std::int32_t v_count = 0;
  std::vector<std::string> acis_data;
  std::vector<RawPair> raw_modeler_data;
  bool operator==(const NurbSurface&) const = default;
};

DxfEntityKind kind_of(const NurbSurface&);
// The box of the control net (the surface lies inside it).
std::optional<BoundingBox> bounds_of(const NurbSurface&);
DxfEntityKind kind_of(const ExtrudedSurface&);
DxfEntityKind kind_of(const RevolvedSurface&);
DxfEntityKind kind_of(const SweptSurface&);
DxfEntityKind kind_of(const LoftedSurface&);
std::optional<BoundingBox> bounds_of(const ExtrudedSurface&);
std::optional<BoundingBox> bounds_of(const RevolvedSurface&);
std::optional<BoundingBox> bounds_of(const SweptSurface&);
std::optional<BoundingBox> bounds_of(const LoftedSurface&);

DxfEntityKind kind_of(const Body&);
DxfEntityKind kind_of(const Solid3D&);
DxfEntityKind kind_of(const Region&);
DxfEntityKind kind_of(const Surface&);
DxfEntityKind kind_of(const PlaneSurface&);
// None: the geometry is in the undecoded ACIS data.
std::optional<BoundingBox> bounds_of(const Body&);
std::optional<BoundingBox> bounds_of(const Solid3D&);
std::optional<BoundingBox> bounds_of(const Region&);
std::optional<BoundingBox> bounds_of(const Surface&);
std::optional<BoundingBox> bounds_of(const PlaneSurface&);

}  // namespace tarsk
