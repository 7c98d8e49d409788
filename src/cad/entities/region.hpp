#pragma once
// A planar area: one closed outer loop and any number of closed holes. Loops are closed
// implicitly and keep the orientation they were given in; the fill corrects it itself.

#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

// Signed area (positive counter-clockwise) and centroid of a closed point list. Below 1e-12 in
// magnitude the area reads 0 and the centroid is the mean of the points (the origin for none).
std::pair<double, Point2> polygon_area_centroid(const std::vector<Point2>& points);

class Region final : public EntityBase<Region> {
 public:
  std::vector<Point2> outer;
  std::vector<std::vector<Point2>> holes;

  Region() = default;
  // Consecutive duplicates merged, a closing repeat dropped; nothing for fewer than 3 points or an
  // area below 1e-12.
  static std::optional<Region> from_loop_points(EntityId id, const std::vector<Point2>& points,
                                                EntityProperties properties);

  // Area of the material: |outer| minus the holes.
  double area() const;
  // The area-weighted centre of the material.
  Point2 geometric_center() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Region"; }
  // Outline, then a translucent fill over it.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Material widened by the tolerance at the outer boundary and narrowed by it at the holes.
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;

 private:
  template <class F>
  void for_each_point(F&& f) {
    for (Point2& p : outer) f(p);
    for (auto& h : holes) {
      for (Point2& p : h) f(p);
    }
  }
};

// The first loop is the outer one (no containment test); degenerate other loops are skipped.
std::optional<Region> build_region_from_loops(EntityId id, const std::vector<Point2>& first,
                                              EntityProperties properties,
                                              const std::vector<std::vector<Point2>>& others);

}  // namespace orvo::cad::entities
