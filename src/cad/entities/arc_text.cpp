#include <orvo/cad/entities/arc_text.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

bool in_grown(const Bounds2D& b, Point2 p, double t) {
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

// An unfilled screen rectangle between two world points, its stroke inside, and a caption.
void placeholder(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, Point2 a, Point2 b,
                 Point2 caption_at, std::string_view caption, core::paint::Rgba8 c) {
  const kit::Vec2f sa = to_screen(a), sb = to_screen(b);
  painter.rect({{std::min(sa.x, sb.x) + 0.5f, std::min(sa.y, sb.y) + 0.5f},
                {std::max(sa.x, sb.x) - 0.5f, std::max(sa.y, sb.y) - 0.5f}},
               core::paint::Rgba8::clear(), core::paint::Stroke{1.0f, c});
  painter.text(to_screen(caption_at), core::paint::Anchor::Center, caption, core::paint::FontSpec{{}, 10.0f}, c);
}

Point2 xy(const kit::Vec3& v) { return {v.x, v.y}; }
void set_xy(kit::Vec3& v, Point2 p) {
  v.x = p.x;
  v.y = p.y;
}

}  // namespace

ArcAlignedTextEntity::ArcAlignedTextEntity(EntityId id, ArcAlignedTextRecord r) : record(std::move(r)) { id_ = id; }

Bounds2D ArcAlignedTextEntity::bounds() const {
  const double h = std::abs(record.offset) + record.radius + record.height;
  const Point2 c = xy(record.center);
  return {c - Point2{h, h}, c + Point2{h, h}};
}

void ArcAlignedTextEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                                core::paint::Rgba8 color, bool highlighted) const {
  const double r = record.radius + record.height;
  const Point2 c = xy(record.center);
  placeholder(painter, to_screen, c - Point2{r, r}, c + Point2{r, r}, c, "ArcText", highlighted ? kHighlight : color);
}

bool ArcAlignedTextEntity::hit_test(Point2 p, double t) const { return in_grown(bounds(), p, t); }

std::vector<SnapPoint> ArcAlignedTextEntity::snap_points() const {
  return {{SnapPointKind::Center, record.center.x, record.center.y}};
}

void ArcAlignedTextEntity::translate(double dx, double dy) { set_xy(record.center, xy(record.center) + Point2{dx, dy}); }
void ArcAlignedTextEntity::rotate(Point2 base, double angle) {
  set_xy(record.center, rotate_point(xy(record.center), base, angle));
  record.start_angle += angle;
  record.end_angle += angle;
}
void ArcAlignedTextEntity::scale(Point2 base, double factor) {
  set_xy(record.center, scale_point(xy(record.center), base, factor));
  record.radius *= factor;
  record.height *= factor;
}
void ArcAlignedTextEntity::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  set_xy(record.center, mirror_point(xy(record.center), p1, p2));
}
bool ArcAlignedTextEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool ArcAlignedTextEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

RTextEntity::RTextEntity(EntityId id, RTextRecord r) : record(std::move(r)) { id_ = id; }

Bounds2D RTextEntity::bounds() const {
  const Point2 p = xy(record.insertion_point);
  Bounds2D b = Bounds2D::empty();
  b.add(p);
  b.add(p + Point2{10 * record.height, record.height});
  return b;
}

void RTextEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                       bool highlighted) const {
  const Point2 p = xy(record.insertion_point);
  const Point2 a = p + Point2{0, record.height}, b = p + Point2{10 * record.height, 0};
  placeholder(painter, to_screen, a, b, (a + b) / 2, "RText", highlighted ? kHighlight : color);
}

bool RTextEntity::hit_test(Point2 p, double t) const { return in_grown(bounds(), p, t); }

std::vector<SnapPoint> RTextEntity::snap_points() const {
  return {{SnapPointKind::Endpoint, record.insertion_point.x, record.insertion_point.y}};
}

void RTextEntity::translate(double dx, double dy) {
  set_xy(record.insertion_point, xy(record.insertion_point) + Point2{dx, dy});
}
void RTextEntity::rotate(Point2 base, double angle) {
  set_xy(record.insertion_point, rotate_point(xy(record.insertion_point), base, angle));
  record.rotation += angle;
}
void RTextEntity::scale(Point2 base, double factor) {
  set_xy(record.insertion_point, scale_point(xy(record.insertion_point), base, factor));
  record.height *= factor;
}
void RTextEntity::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  set_xy(record.insertion_point, mirror_point(xy(record.insertion_point), p1, p2));
}
bool RTextEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool RTextEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
