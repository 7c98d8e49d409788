#pragma once
// A single point of the drawing, drawn as a fixed-size screen cross.

#include <orvo/cad/entities/entity.hpp>

namespace orvo::cad::entities {

class Point final : public EntityBase<Point> {
 public:
  Point2 position;

  Point() = default;
  Point(EntityId id, double x, double y);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Point"; }
  // Two 6-pixel diagonals, 1 px wide whatever the highlight; a highlighted point adds a 5-pixel ring.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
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
