#pragma once
// The subdivision mesh (MESH) entity. The file's whole mesh record is kept so that it is written
// back unchanged; in plan the mesh is the wireframe of its faces, picked by their edges and
// snapped at its vertices. The subdivision level is carried, not applied: this view shows the
// control mesh whatever the level.

#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/records.hpp>

namespace orvo::cad::entities {

class Mesh final : public EntityBase<Mesh> {
 public:
  tarsk::Mesh mesh;

  Mesh() = default;
  Mesh(EntityId id, tarsk::Mesh record) : mesh(std::move(record)) { id_ = id; }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Mesh"; }
  // Each valid face edge once per face; edges with an index out of range are skipped.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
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
  // Calls f(a, b) for every face edge whose two ends are valid vertex indices.
  template <class F>
  void for_each_edge(F&& f) const;
  template <class F>
  void for_each_vertex(F&& f) {
    for (tarsk::Point3D& v : mesh.vertices) {
      const Point2 p = f(Point2{v.x, v.y});
      v.x = p.x;
      v.y = p.y;
    }
  }
};

}  // namespace orvo::cad::entities
