#pragma once
// One named shape of an SHX shape file placed in the drawing: the shape's pen strokes scaled,
// stretched, slanted, turned and moved. Without its file or shape it shows a small circle with
// its name. Strokes are computed afresh on every call.

#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::shx {
struct ShxFont;
}

namespace orvo::cad::entities {

using Stroke2 = std::vector<Point2>;  // an open polyline of at least two points

class Shape final : public EntityBase<Shape> {
 public:
  bool operator==(const Shape&) const = default;
  Point2 insertion;
  double size = 1.0;
  std::string name;
  double rotation = 0.0;  // degrees
  double width_factor = 1.0;
  double oblique_angle = 0.0;  // degrees
  std::string shape_file = "ltypeshp.shx";

  Shape() = default;
  Shape(EntityId id, Point2 at, double shape_size, std::string shape_name);

  // The world strokes from the loaded shape file; none when the file or the shape is not found.
  std::optional<std::vector<Stroke2>> strokes() const;
  // The same from a given font (the interpretation of its decoded commands).
  std::optional<std::vector<Stroke2>> strokes_in(const shx::ShxFont& font) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Shape"; }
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
