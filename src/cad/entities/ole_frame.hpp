#pragma once
// An embedded OLE object: an axis-aligned frame given by two corners, with an optional decoded
// preview bitmap whose pixels are shared between copies. This kind paints a placeholder panel.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::cad::entities {

struct OlePreview {
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // layout fixed by the importer
  std::uint32_t width = 0, height = 0;
  bool operator==(const OlePreview&) const = default;
};

class OleFrameEntity final : public EntityBase<OleFrameEntity> {
 public:
  bool operator==(const OleFrameEntity&) const = default;
  Point2 corner1, corner2;  // not ordered
  std::optional<OlePreview> preview;

  OleFrameEntity() = default;
  OleFrameEntity(EntityId id, Point2 a, Point2 b);

  // K0 (c1.x, c1.y), K1 (c2.x, c1.y), K2 (c2.x, c2.y), K3 (c1.x, c2.y).
  std::array<Point2, 4> frame_corners() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "OLE Object"; }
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

// Cohen-Sutherland clipping of a screen segment to a rectangle (at most 20 steps); none when the
// segment lies outside, is not settled in time, or leaves a non-finite coordinate.
std::optional<std::pair<kit::Vec2f, kit::Vec2f>> clip_segment_to_rect(kit::Vec2f a, kit::Vec2f b, kit::Vec2f min,
                                                                      kit::Vec2f max);

}  // namespace orvo::cad::entities
