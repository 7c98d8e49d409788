#pragma once
// Surfaces of seven kinds, each keeping its file record (with the ACIS data) beside a world-space
// wireframe of edges and isolines; display and picking work on the wireframe only.

#include <orvo/cad/entities/entity.hpp>

#include <kit/box.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

enum class SurfaceTag : std::uint8_t { Generic = 0, Plane = 1, Extruded = 2, Revolved = 3, Swept = 4, Lofted = 5, Nurbs = 6 };

// "Surface", "PlaneSurface", ... "NurbSurface".
std::string_view surface_type_name(SurfaceTag tag);

// The control net of a NURBS surface (u the slow index: point (i, j) at i * v_count + j).
struct NurbSurfaceRecord {
  std::uint16_t u_degree = 0, v_degree = 0;
  std::uint32_t u_count = 0, v_count = 0;
  std::vector<kit::Vec3> control_points;
  std::vector<double> u_knots, v_knots;
  bool rational = false;
  std::vector<double> weights;
  bool operator==(const NurbSurfaceRecord&) const = default;
};

// The file's record of a surface: the fields common to every kind, the ACIS data and the
// kind-specific values in file order (group code and value text), so nothing is lost.
struct SurfaceKind {
  SurfaceTag tag = SurfaceTag::Generic;
  std::int16_t version = 1;
  std::int16_t u_isolines = 0;
  std::int16_t v_isolines = 0;
  std::vector<std::string> acis_data;          // SAT text lines
  std::vector<std::uint8_t> raw_modeler_data;  // binary chunks
  std::vector<std::pair<std::int32_t, std::string>> kind_fields;
  std::optional<NurbSurfaceRecord> nurbs;  // NURBS kind made in the program: the net it was fitted to
  bool operator==(const SurfaceKind&) const = default;
};

struct WireSegment {
  kit::Vec3 start, end;
  bool operator==(const WireSegment&) const = default;
};

struct UntrimmedSurface {
  SurfaceKind surface;
  std::vector<WireSegment> segments;
  bool operator==(const UntrimmedSurface&) const = default;
};

struct SurfaceAuxRecord {
  std::vector<std::uint8_t> bytes;
  std::uint16_t a = 0;
  std::uint8_t b = 0;
  bool operator==(const SurfaceAuxRecord&) const = default;
};

class SurfaceEntity final : public EntityBase<SurfaceEntity> {
 public:
  bool operator==(const SurfaceEntity&) const = default;
  SurfaceKind surface;
  std::vector<WireSegment> segments;  // display wireframe, world units
  std::optional<std::vector<std::uint8_t>> aux_bytes;
  std::optional<SurfaceAuxRecord> aux_record;
  std::optional<kit::Box<UntrimmedSurface>> untrimmed;  // before the first trim

  SurfaceEntity() = default;
  SurfaceEntity(EntityId id, SurfaceKind kind);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return surface_type_name(surface.tag); }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override { return {}; }
  std::vector<SnapPoint> grip_points() const override { return {}; }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
