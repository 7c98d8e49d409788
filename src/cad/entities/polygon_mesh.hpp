#pragma once
// A polygon mesh: an M by N grid of vertices, run after run, open or closed in each direction.
// The 2D edges and the box are derived and rebuilt after every transform; the 3D edges and
// elevations come from the importers and are carried.

#include <orvo/cad/entities/mesh_edges.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::entities {

class PolygonMesh final : public EntityBase<PolygonMesh> {
 public:
  bool operator==(const PolygonMesh&) const = default;
  std::uint64_t m_count = 0;  // vertices per run
  std::uint64_t n_count = 0;  // runs
  std::vector<Point2> vertices;  // vertex (r, c) at r * M + c
  bool closed_m = false;
  bool closed_n = false;
  std::vector<Edge2> edges;
  std::vector<double> elevations;
  std::vector<Edge3> edges_3d;
  Bounds2D stored_bounds{{0, 0}, {0, 0}};

  PolygonMesh() = default;
  // Builds the edges and the box; elevations start at 0.
  PolygonMesh(EntityId id, std::uint64_t m, std::uint64_t n, std::vector<Point2> points, bool close_m, bool close_n);

  static std::vector<Edge2> build_edges(std::uint64_t m, std::uint64_t n, const std::vector<Point2>& vertices,
                                        bool closed_m, bool closed_n);
  void rebuild();

  Bounds2D bounds() const override { return stored_bounds; }
  std::string_view type_name() const override { return "Polygon Mesh"; }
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
