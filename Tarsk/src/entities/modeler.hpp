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
