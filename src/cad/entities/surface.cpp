#include <orvo/cad/entities/surface.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <array>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr std::array<std::string_view, 7> kNames{"Surface",        "PlaneSurface",  "ExtrudedSurface", "RevolvedSurface",
                                                 "SweptSurface",   "LoftedSurface", "NurbSurface"};

template <class F>
void map_xy(std::vector<WireSegment>& segs, F&& f) {
  for (WireSegment& s : segs) {
    for (kit::Vec3* v : {&s.start, &s.end}) {
      const Point2 p = f(Point2{v->x, v->y});
      v->x = p.x;
      v->y = p.y;
    }
  }
}

}  // namespace

std::string_view surface_type_name(SurfaceTag tag) {
  const auto i = static_cast<std::size_t>(tag);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

SurfaceEntity::SurfaceEntity(EntityId id, SurfaceKind kind) : surface(std::move(kind)) { id_ = id; }

Bounds2D SurfaceEntity::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const WireSegment& s : segments) {
    b.add(Point2{s.start.x, s.start.y});
    b.add(Point2{s.end.x, s.end.y});
  }
  return b.is_empty() ? Bounds2D{{0, 0}, {0, 0}} : b;
}

void SurfaceEntity::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                         core::paint::Rgba8 color, bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  if (!segments.empty()) {
    const core::paint::Stroke stroke{highlighted ? 2.0f : 1.0f, c};
    for (const WireSegment& s : segments) {
      painter.line(to_screen(Point2{s.start.x, s.start.y}), to_screen(Point2{s.end.x, s.end.y}), stroke);
    }
    return;
  }
  const kit::Vec2f o = to_screen(Point2{0, 0});
  painter.rect({o, o}, core::paint::Rgba8::clear(), core::paint::Stroke{1.0f, c});
  painter.text(o, core::paint::Anchor::Center, type_name(), core::paint::FontSpec{{}, 10.0f},
               core::paint::Rgba8{c.r, c.g, c.b, 120});
}

bool SurfaceEntity::hit_test(Point2 p, double d) const {
  if (segments.empty()) return std::abs(p.x) <= d && std::abs(p.y) <= d;
  for (const WireSegment& s : segments) {
    if (segment_hit_square(p, {s.start.x, s.start.y}, {s.end.x, s.end.y}, d)) return true;
  }
  return false;
}

void SurfaceEntity::translate(double dx, double dy) {
  map_xy(segments, [&](Point2 p) { return p + Point2{dx, dy}; });
}
void SurfaceEntity::rotate(Point2 base, double angle) {
  map_xy(segments, [&](Point2 p) { return rotate_point(p, base, angle); });
}
void SurfaceEntity::scale(Point2 base, double factor) {
  map_xy(segments, [&](Point2 p) { return scale_point(p, base, factor); });
}
void SurfaceEntity::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  map_xy(segments, [&](Point2 p) { return mirror_point(p, p1, p2); });
}

bool SurfaceEntity::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool SurfaceEntity::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
