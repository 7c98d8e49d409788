#pragma once
// A polyface mesh: vertices and faces of up to four 1-based vertex numbers whose signs hide the
// edge starting there. The 2D edges and the box are derived and rebuilt after every transform;
// the 3D edges and elevations come from the importers and are carried.

#include <orvo/cad/entities/mesh_edges.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::entities {

class PolyfaceMesh final : public EntityBase<PolyfaceMesh> {
 public:
  bool operator==(const PolyfaceMesh&) const = default;
  std::vector<Point2> vertices;
  std::vector<std::vector<std::int16_t>> faces;  // 1-based; negative hides the edge; 0 no vertex
  std::vector<Edge2> edges;
  std::vector<double> elevations;
  std::vector<Edge3> edges_3d;
  Bounds2D stored_bounds{{0, 0}, {0, 0}};

  PolyfaceMesh() = default;
  // Builds the edges and the box.
  PolyfaceMesh(EntityId id, std::vector<Point2> points, std::vector<std::vector<std::int16_t>> face_list);

  static std::vector<Edge2> build_edges(const std::vector<Point2>& vertices,
                                        const std::vector<std::vector<std::int16_t>>& faces);
  void rebuild();

  Bounds2D bounds() const override { return stored_bounds; }
  std::string_view type_name() const override { return "Polyface Mesh"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override {
    draw_edges(edges, painter, to_screen, color, highlighted);
  }
  bool hit_test(Point2 p, double tolerance) const override { return edges_hit(edges, p, tolerance); }
  std::vector<SnapPoint> snap_points() const override { return mesh_snap_points(vertices); }
  std::vector<SnapPoint> grip_points() const override { return mesh_snap_points(vertices); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
