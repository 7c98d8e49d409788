#pragma once
// Centre marks on circles and arcs: a small cross at the centre and, optionally, four extension
// lines past the circle drawn with a centre-line dash. Any direct edit detaches the mark from the
// entity it marks.

#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

struct CenterMarkSegment {
  Point2 from, to;
  bool extension = false;  // else a cross arm
  bool operator==(const CenterMarkSegment&) const = default;
};

class CenterMark final : public EntityBase<CenterMark> {
 public:
  std::optional<EntityId> associated;
  std::string associated_handle;
  Point2 center;
  double size = 0.0;  // radius of the marked circle
  double extension = 0.0;
  double rotation = 0.0;  // radians
  double pattern_scale = 1.0;
  bool show_extension_lines = true;
  bool detached = false;

  CenterMark() = default;
  // A pattern scale of 1e-9 or less is stored as 1.
  CenterMark(EntityId id, Point2 c, double radius, double extension_length, double dash_scale, bool extension_lines);

  // Cross arms, then (when shown) the four extension lines.
  std::vector<CenterMarkSegment> segments() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "CenterMark"; }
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
