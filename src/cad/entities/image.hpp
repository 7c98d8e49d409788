#pragma once
// A raster image placed as a parallelogram: an insertion corner and per-pixel edge vectors times
// the size in pixels. This kind shows the frame, its diagonals and the file's name; the pixels
// are painted by the image renderer.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo::cad::entities {

class Image final : public EntityBase<Image> {
 public:
  Point2 insertion;
  Point2 u_vector{1, 0};  // world vector of one pixel along a row
  Point2 v_vector{0, 1};
  double width_px = 100.0;
  double height_px = 100.0;
  std::array<std::uint8_t, 4> display_flags{1, 1, 0, 0};
  bool clipping_on = false;
  std::vector<Point2> clip_vertices;
  bool flag_a = false;
  bool flag_b = false;
  std::uint16_t brightness = 50;
  std::uint16_t contrast = 50;
  std::uint16_t fade = 0;
  std::string file_path;

  Image() = default;
  Image(EntityId id, Point2 at, std::string path);

  // P0 insertion, P1 along u, P2 opposite, P3 along v.
  std::array<Point2, 4> corners() const;
  // The file name after the last separator, or "IMAGE" without a path.
  std::string label() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Image"; }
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
