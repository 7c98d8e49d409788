#pragma once
// A closed polygon that masks what lies behind it: filled with a fixed opaque dark colour and
// framed by its outline.

#include <orvo/cad/entities/entity.hpp>

#include <span>
#include <vector>

namespace orvo::cad::entities {

class Wipeout final : public EntityBase<Wipeout> {
 public:
  std::vector<Point2> vertices;  // always closed

  Wipeout() = default;
  Wipeout(EntityId id, std::vector<Point2> points);

  // The mask fill, and the frame when shown; nothing for two vertices or fewer. The screen
  // painters call it with their own frame switch.
  static void paint_fill(std::span<const Point2> vertices, core::paint::Painter& painter,
                         const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color, bool highlighted,
                         bool frame_shown);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Wipeout"; }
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
