#pragma once
// Helices (2D and 3D spirals). The file's whole record, spline data included, is kept; in plan the
// helix is its projection, a circle traced as many times as it turns.

#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/records.hpp>

namespace orvo::cad::entities {

class HelixEntity final : public EntityBase<HelixEntity> {
 public:
  tarsk::Helix helix;

  HelixEntity() = default;
  HelixEntity(EntityId id, tarsk::Helix record) : helix(std::move(record)) { id_ = id; }

  // Chords of the plan path: ceil(48 x turns), kept within 24..4096.
  std::size_t segment_count() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Helix"; }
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
  Point2 centre() const { return {helix.axis_base_point.x, helix.axis_base_point.y}; }
  template <class F>
  void map_points(F&& f) {
    for (tarsk::Point3D* v : {&helix.axis_base_point, &helix.start_point}) {
      const Point2 p = f(Point2{v->x, v->y});
      v->x = p.x;
      v->y = p.y;
    }
  }
};

}  // namespace orvo::cad::entities
