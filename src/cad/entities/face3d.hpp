#pragma once
// Three- or four-sided faces given by four corners in space. Every 2D operation works on the
// corners' x and y and leaves z alone; a face whose third and fourth corners coincide is a
// triangle.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstdint>

namespace orvo::cad::entities {

// Bits of Face3D::edge_flags; a set bit hides the edge from drawing (picking ignores them).
inline constexpr std::uint8_t kFaceEdge12 = 1;     // corner1 -> corner2
inline constexpr std::uint8_t kFaceEdge23 = 2;     // corner2 -> corner3
inline constexpr std::uint8_t kFaceEdgeClose = 4;  // corner4 -> corner1 (corner3 -> corner1 for a triangle)
inline constexpr std::uint8_t kFaceEdge34 = 8;     // corner3 -> corner4, quadrilaterals only

class Face3D final : public EntityBase<Face3D> {
 public:
  kit::Vec3 corner1, corner2, corner3, corner4;
  std::uint8_t edge_flags = 0;

  Face3D() = default;
  Face3D(EntityId id, kit::Vec3 c1, kit::Vec3 c2, kit::Vec3 c3, kit::Vec3 c4, std::uint8_t flags = 0);

  // corner4 equals corner3 within 1e-10 on every axis, z included.
  bool is_triangle() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "3DFace"; }
  // The visible edges; no fill.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Euclidean distance to every edge, hidden ones too; the interior is not a hit.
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

 private:
  std::array<kit::Vec3*, 4> corners() { return {&corner1, &corner2, &corner3, &corner4}; }
  std::array<Point2, 4> corners_xy() const { return {corner1.xy(), corner2.xy(), corner3.xy(), corner4.xy()}; }
};

}  // namespace orvo::cad::entities
