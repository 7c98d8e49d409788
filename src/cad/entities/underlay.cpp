#include <orvo/cad/entities/underlay.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/section.hpp>

#include <cmath>

namespace orvo::cad::entities {

Point2 UnderlayEntity::frame_size() const {
  const auto side = [](double s) { return std::abs(s) <= 1e-9 ? 1.0 : std::abs(s); };
  return {side(underlay.scale.x), side(underlay.scale.y)};
}

Bounds2D UnderlayEntity::bounds() const { return Bounds2D{insertion(), insertion() + frame_size()}; }

std::string_view UnderlayEntity::type_name() const {
  switch (underlay.underlay_type) {
    case tarsk::UnderlayType::Dwf: return "DWF Underlay";
    case tarsk::UnderlayType::Dgn: return "DGN Underlay";
    case tarsk::UnderlayType::Pdf: break;
  }
  return "PDF Underlay";
}

void UnderlayEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                          core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color;
  paint_labelled_frame(painter, to_screen(insertion()), to_screen(insertion() + frame_size()), c, type_name());
}

bool UnderlayEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> UnderlayEntity::snap_points() const {
  return {{SnapPointKind::Endpoint, underlay.insertion_point.x, underlay.insertion_point.y}};
}

void UnderlayEntity::translate(double dx, double dy) { set_insertion(insertion() + Point2{dx, dy}); }

void UnderlayEntity::rotate(Point2 base, double angle) {
  set_insertion(rotate_point(insertion(), base, angle));
  underlay.rotation += angle * 57.29577951308232;
}

void UnderlayEntity::scale(Point2 base, double factor) {
  set_insertion(scale_point(insertion(), base, factor));
  underlay.scale.x *= factor;
  underlay.scale.y *= factor;
  underlay.scale.z *= factor;
}

void UnderlayEntity::mirror(Point2 a, Point2 b) {
  if ((b - a).length_squared() < 1e-12) return;
  set_insertion(mirror_point(insertion(), a, b));
}

bool UnderlayEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool UnderlayEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
