#pragma once
// PDF, DWF and DGN underlays: references to external sheets kept with their whole record and
// shown as a labelled frame (the referenced content is not rendered).

#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/records.hpp>

namespace orvo::cad::entities {

class UnderlayEntity final : public EntityBase<UnderlayEntity> {
 public:
  tarsk::Underlay underlay;
  // The referenced sheet, as its definition object names it (the file and the sheet or page).
  std::string definition_file;
  std::string definition_sheet;

  UnderlayEntity() = default;
  UnderlayEntity(EntityId id, tarsk::Underlay record) : underlay(std::move(record)) { id_ = id; }

  // Frame width and height: the scale's magnitudes, 1 where they are 1e-9 or less.
  Point2 frame_size() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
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
  Point2 insertion() const { return {underlay.insertion_point.x, underlay.insertion_point.y}; }
  void set_insertion(Point2 p) {
    underlay.insertion_point.x = p.x;
    underlay.insertion_point.y = p.y;
  }
};

}  // namespace orvo::cad::entities
