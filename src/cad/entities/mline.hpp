#pragma once
// A multiline: a vertex path drawn as parallel element lines at offsets along per-vertex miter
// directions, each element with its own gaps per segment. Style colours, caps, joints and fill
// are not drawn here.

#include <orvo/cad/entities/entity.hpp>

#include <string>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

class MLine final : public EntityBase<MLine> {
 public:
  std::vector<Point2> vertices;
  std::vector<Point2> miter_directions;  // one per vertex
  std::vector<double> element_offsets;   // before scaling
  double scale_factor = 1.0;
  std::string style_name = "STANDARD";
  bool closed = false;
  // Per vertex, per element: values from index 2 on are gap pairs (fractions of the segment).
  std::vector<std::vector<std::vector<double>>> element_params;

  MLine() = default;
  MLine(EntityId id, std::vector<Point2> points, std::vector<Point2> miters, std::vector<double> offsets);

  // Points of element k at the first min(vertices, miters) vertices.
  std::vector<Point2> element_points(std::size_t k) const;
  // Visible pieces (t0, t1) of segment i of element k after its gaps.
  std::vector<std::pair<double, double>> visible_pieces(std::size_t segment, std::size_t element) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "MLine"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  // The vertices: grip i is vertex i, so a grip always edits the point it shows.
  std::vector<SnapPoint> grip_points() const override;
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
