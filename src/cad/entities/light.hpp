#pragma once
// Point, spot and distant lights placed in the drawing, shown as fixed-size screen glyphs; and
// axis-aligned rectangles stored as two opposite corners with corner, edge and centre grips.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace orvo::cad::entities {

enum class LightType : std::uint8_t { Point = 0, Spot = 1, Distant = 2 };

class LightEntity final : public EntityBase<LightEntity> {
 public:
  std::string name;
  kit::Vec3 position, target;
  std::array<float, 4> light_values{1.0f, 1.0f, 1.0f, 1.0f};
  float hotspot_angle = 0.0f;  // degrees
  float falloff_angle = 0.0f;  // degrees
  std::uint8_t light_type = 0;  // LightType; other values draw as distant lights

  LightEntity() = default;
  LightEntity(EntityId id, LightType type, kit::Vec3 at, kit::Vec3 towards);

  bool has_target() const { return light_type != 0; }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Light"; }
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

class Rectangle final : public EntityBase<Rectangle> {
 public:
  Point2 corner1, corner2;

  Rectangle() = default;
  Rectangle(EntityId id, Point2 a, Point2 b) : corner1(a), corner2(b) { id_ = id; }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Rectangle"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  // Corners (lower left, lower right, upper right, upper left), edge midpoints (bottom, right,
  // top, left), centre.
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  // Corner grips write the fields as if corner1 were the lower-left corner.
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
