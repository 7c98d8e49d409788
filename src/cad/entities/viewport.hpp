#pragma once
// A window on a paper layout through which the model shows. This kind draws only its frame and a
// centre mark; the paper-space renderer paints the framed view from the view fields.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

class ViewportEntity final : public EntityBase<ViewportEntity> {
 public:
  bool operator==(const ViewportEntity&) const = default;
  Point2 center;  // paper units
  double width = 0.0;
  double height = 0.0;
  std::int16_t status = 0;
  std::int16_t viewport_id = 0;  // 1: the layout's own paper-space viewport
  Point2 view_center;            // model units
  double view_height = 0.0;
  double twist_angle = 0.0;  // degrees
  std::vector<std::string> frozen_layers;
  Point2 aux_point;
  std::optional<std::vector<Point2>> clip_boundary;

  ViewportEntity() = default;
  ViewportEntity(EntityId id, Point2 at, double w, double h);

  // C1..C4: lower left, lower right, upper right, upper left.
  std::array<Point2, 4> corners() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Viewport"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Near one of the frame edges (Euclidean distance); the inside does not hit.
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
