#pragma once
// Full circles in the XY plane.

#include <orvo/cad/entities/entity.hpp>

namespace orvo::cad::entities {

class Circle final : public EntityBase<Circle> {
 public:
  Point2 center;
  double radius = 0.0;

  Circle() = default;
  Circle(EntityId id, double cx, double cy, double r);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Circle"; }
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

// The pick test of circles and arcs: the nearest point of the circle within the square aperture;
// a pick exactly at the centre hits only when the tolerance reaches the radius.
bool circle_outline_hit(Point2 center, double radius, Point2 p, double tolerance);

}  // namespace orvo::cad::entities
