#pragma once
// Straight entities: lines, rays and construction lines. Rays and construction lines are stored
// as the finite segment their command computed (1e8 units out); only the type name differs.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>

namespace orvo::cad::entities {

enum class LineKind : std::uint8_t { Line = 0, Ray = 1, XLine = 2 };

class Line final : public EntityBase<Line> {
 public:
  Point2 start;
  Point2 end;
  LineKind kind = LineKind::Line;

  Line() = default;
  Line(EntityId id, double x1, double y1, double x2, double y2);

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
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
