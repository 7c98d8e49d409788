#pragma once
// A 3D solid, region or body read from a file with its ACIS data, kept unchanged so it can be
// written back. It shows the wireframe the ACIS bridge decodes into a shared set-once cell, and
// its kind's name until then. It cannot be edited geometrically.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/surface.hpp>

#include <kit/once_cell.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

enum class AcisRecordKind : std::uint8_t { Solid3D = 0, Region = 1, Body = 2 };

// The file's 3DSOLID, REGION or BODY record.
struct AcisRecord {
  AcisRecordKind kind = AcisRecordKind::Solid3D;
  std::int16_t version = 1;
  std::vector<std::string> acis_data;          // SAT text lines
  std::vector<std::uint8_t> raw_modeler_data;  // binary chunks (SAB)
  std::string history_handle;                  // solids only
  std::string acis_guid;                       // solids only
  bool operator==(const AcisRecord&) const = default;
};

// What the ACIS bridge decodes for display.
struct DecodedAcisBody {
  std::vector<WireSegment> wireframe;
  Bounds2D bounds{{0, 0}, {0, 0}};
};

using AcisDecodedCell = kit::OnceCell<std::optional<DecodedAcisBody>>;
using AcisAuxCell = kit::OnceCell<std::optional<std::vector<std::uint8_t>>>;

class AcisEntity final : public EntityBase<AcisEntity> {
 public:
  // The decoded caches follow from the record: two entities of equal records are equal.
  bool operator==(const AcisEntity& o) const {
    return static_cast<const EntityBase<AcisEntity>&>(*this) == o && record == o.record;
  }
  AcisRecord record;
  std::shared_ptr<AcisDecodedCell> decoded = std::make_shared<AcisDecodedCell>();  // shared by copies
  std::shared_ptr<AcisAuxCell> aux_cell = std::make_shared<AcisAuxCell>();

  AcisEntity() = default;
  AcisEntity(EntityId id, AcisRecord r);

  // The decoded body once the cell holds one; never waits.
  const DecodedAcisBody* body() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override { return {}; }
  std::vector<SnapPoint> grip_points() const override { return {}; }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double, double) override {}
  void rotate(Point2, double) override {}
  void scale(Point2, double) override {}
  void mirror(Point2, Point2) override {}
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
