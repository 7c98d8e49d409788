#include <orvo/cad/entities/section.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>

namespace orvo::cad::entities {

void paint_labelled_frame(core::paint::Painter& painter, kit::Vec2f a, kit::Vec2f b, core::paint::Rgba8 color,
                          std::string_view label) {
  const core::paint::RectF r{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  painter.rect(r, core::paint::Rgba8{0, 0, 0, 0}, core::paint::Stroke{1.0f, color});
  painter.text({(a.x + b.x) / 2, (a.y + b.y) / 2}, core::paint::Anchor::Center, label, core::paint::FontSpec{{}, 10.0f},
               core::paint::Rgba8{color.r, color.g, color.b, 120});
}

Bounds2D SectionEntity::bounds() const {
  if (section.vertices.empty() && section.back_line_vertices.empty()) return Bounds2D{{0.0, 0.0}, {0.0, 0.0}};
  Bounds2D b = Bounds2D::empty();
  for (const auto* list : {&section.vertices, &section.back_line_vertices}) {
    for (const tarsk::Point3D& v : *list) b.add(Point2{v.x, v.y});
  }
  return b;
}

void SectionEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                         core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color;
  const Bounds2D b = bounds();
  paint_labelled_frame(painter, to_screen(b.min), to_screen(b.max), c, "Section");
}

bool SectionEntity::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> SectionEntity::snap_points() const {
  std::vector<SnapPoint> out;
  for (const tarsk::Point3D& v : section.vertices) out.push_back({SnapPointKind::Node, v.x, v.y});
  return out;
}

void SectionEntity::translate(double dx, double dy) {
  map_points([&](Point2 p) { return p + Point2{dx, dy}; });
}
void SectionEntity::rotate(Point2 base, double angle) {
  map_points([&](Point2 p) { return rotate_point(p, base, angle); });
}
void SectionEntity::scale(Point2 base, double factor) {
  map_points([&](Point2 p) { return scale_point(p, base, factor); });
}
void SectionEntity::mirror(Point2 a, Point2 b) {
  if ((b - a).length_squared() < 1e-12) return;
  map_points([&](Point2 p) { return mirror_point(p, a, b); });
}

bool SectionEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool SectionEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
