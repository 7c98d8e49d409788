#pragma once
// Section plane objects read from drawings. The file's whole record is kept and written back;
// in plan the section is its bounding frame with a "Section" label.

#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/records.hpp>

namespace orvo::cad::entities {

class SectionEntity final : public EntityBase<SectionEntity> {
 public:
  tarsk::Section section;

  SectionEntity() = default;
  SectionEntity(EntityId id, tarsk::Section record) : section(std::move(record)) { id_ = id; }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Section"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  // The section vertices; the back line gives none.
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
  void map_points(F&& f) {
    for (auto* list : {&section.vertices, &section.back_line_vertices}) {
      for (tarsk::Point3D& v : *list) {
        const Point2 p = f(Point2{v.x, v.y});
        v.x = p.x;
        v.y = p.y;
      }
    }
  }
};

// A labelled frame: the outline between two screen corners and the label centred in it at
// alpha 120. Sections and underlays draw themselves this way.
void paint_labelled_frame(core::paint::Painter& painter, kit::Vec2f a, kit::Vec2f b, core::paint::Rgba8 color,
                          std::string_view label);

}  // namespace orvo::cad::entities
