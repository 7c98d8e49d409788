#pragma once
// Filled triangles and quadrilaterals given by four corners. The outline runs corner1, corner2,
// corner4, corner3 (the last two crossed over, as the file formats store them). Solid and Trace
// share the record and every operation but the type name, the triangle case (Solid only) and the
// snap list.

#include <orvo/cad/entities/entity.hpp>

#include <array>

namespace orvo::cad::entities {

struct QuadCorners {
  Point2 corner1, corner2, corner3, corner4;

  Bounds2D bounds() const;
  // corner4 equals corner3 within 1e-10 per axis.
  bool is_triangle() const;
  // Filled interior (strictly inside) or within t (Euclidean) of an outline edge.
  bool hit_quad(Point2 p, double t) const;
  // Points on an edge count as inside.
  bool hit_triangle(Point2 p, double t) const;
  // Corners 1..3 + midpoints of the triangle's edges.
  std::vector<SnapPoint> triangle_snaps() const;
  // Corners 1..4 + midpoints of c1-c2, c2-c4, c4-c3 and, last, c3-c1 or c1-c3 (same point).
  std::vector<SnapPoint> quad_snaps() const;
  bool move_corner(std::size_t index, Point2 to);
  void translate(double dx, double dy);
  void rotate(Point2 base, double angle);
  void scale(Point2 base, double factor);
  void mirror(Point2 a, Point2 b);
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted, bool triangle) const;
  std::array<Point2*, 4> corners() { return {&corner1, &corner2, &corner3, &corner4}; }
};

class Solid final : public EntityBase<Solid> {
 public:
  QuadCorners quad;

  Solid() = default;
  Solid(EntityId id, Point2 c1, Point2 c2, Point2 c3, Point2 c4);

  bool is_triangle() const { return quad.is_triangle(); }

  Bounds2D bounds() const override { return quad.bounds(); }
  std::string_view type_name() const override { return "Solid"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override { return quad.move_corner(index, to); }
  void translate(double dx, double dy) override { quad.translate(dx, dy); }
  void rotate(Point2 base, double angle) override { quad.rotate(base, angle); }
  void scale(Point2 base, double factor) override { quad.scale(base, factor); }
  void mirror(Point2 p1, Point2 p2) override { quad.mirror(p1, p2); }
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

class Trace final : public EntityBase<Trace> {
 public:
  QuadCorners quad;

  Trace() = default;
  Trace(EntityId id, Point2 c1, Point2 c2, Point2 c3, Point2 c4);

  Bounds2D bounds() const override { return quad.bounds(); }
  std::string_view type_name() const override { return "Trace"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override { return quad.hit_quad(p, tolerance); }
  std::vector<SnapPoint> snap_points() const override { return quad.quad_snaps(); }
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override { return quad.move_corner(index, to); }
  void translate(double dx, double dy) override { quad.translate(dx, dy); }
  void rotate(Point2 base, double angle) override { quad.rotate(base, angle); }
  void scale(Point2 base, double factor) override { quad.scale(base, factor); }
  void mirror(Point2 p1, Point2 p2) override { quad.mirror(p1, p2); }
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
