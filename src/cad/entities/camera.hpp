#pragma once
// Named viewpoints placed in the model: a position, a target and a lens length, shown in plan as
// a small camera glyph looking from the position towards the target.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <string>

namespace orvo::cad::entities {

class Camera final : public EntityBase<Camera> {
 public:
  std::optional<double> front_clip, back_clip;
  std::string name;
  kit::Vec3 position, target;
  double lens_length = 50.0;

  Camera() = default;
  Camera(EntityId id, kit::Vec3 from, kit::Vec3 to) : position(from), target(to) { id_ = id; }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Camera"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Within max(tolerance, 1) of the position or the target.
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
