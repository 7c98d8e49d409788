#pragma once
// Circular arcs, counter-clockwise from start_angle to end_angle (radians). Angles are stored as
// set and never normalised in place; operations normalise copies.

#include <orvo/cad/entities/entity.hpp>

#include <array>

namespace orvo::cad::entities {

class Arc final : public EntityBase<Arc> {
 public:
  Point2 center;
  double radius = 0.0;
  double start_angle = 0.0;
  double end_angle = 0.0;

  // Chords of draw() and of the crossing test.
  static constexpr int kChords = 32;

  Arc() = default;
  Arc(EntityId id, double cx, double cy, double r, double start, double end);

  Point2 start_point() const;
  Point2 end_point() const;
  // Drawing sweep: end - start, plus 2pi when negative (equal angles give 0).
  double sweep() const;
  // Snap and grip mid-angle: equal angles count as a full turn here.
  double mid_angle() const;
  // The kChords + 1 points draw() joins.
  std::array<Point2, kChords + 1> sample() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Arc"; }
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
