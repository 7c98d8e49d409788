#pragma once
// A polygon of one or more boundary loops as read from a drawing's MPOLYGON record. The record is
// kept whole so nothing of the file's data is lost; the kind draws outlines, a faint tint for
// solid fills and its name.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

struct MPolygonBoundary {
  std::vector<kit::Vec3> vertices;
  std::vector<double> bulges;
  bool is_closed = true;
  bool is_outer = false;
  bool operator==(const MPolygonBoundary&) const = default;
};

// The file's MPOLYGON record as the DXF reader delivers it.
struct MPolygonRecord {
  std::vector<MPolygonBoundary> boundaries;
  bool fill_type = true;  // false: solid fill
  std::string pattern_name;
  double pattern_angle = 0.0;
  double pattern_scale = 1.0;
  std::string gradient_name;
  kit::Vec3 normal{0, 0, 1};
  double elevation = 0.0;
  kit::Vec2 offset;
  std::optional<std::uint32_t> fill_color;
  bool operator==(const MPolygonRecord&) const = default;
};

class MPolygonEntity final : public EntityBase<MPolygonEntity> {
 public:
  MPolygonRecord record;

  MPolygonEntity() = default;
  MPolygonEntity(EntityId id, MPolygonRecord r);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "MPolygon"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
