#include <orvo/cad/entities/dimension.hpp>

#include <kit/hash.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

Point2 closest_on_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-20) return a;
  const double t = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  return a + d * t;
}

bool near_segment(Point2 p, Point2 a, Point2 b, double tol) {
  const Point2 c = closest_on_segment(p, a, b);
  return std::abs(c.x - p.x) <= tol && std::abs(c.y - p.y) <= tol;
}

}  // namespace

Dimension::Dimension(EntityId id, DimensionKind dimension_kind) : kind(dimension_kind) { id_ = id; }

bool Dimension::hit_test_geometry(Point2 p, double tolerance) const {
  // The dimension line runs through d parallel to p1-p2; extension lines join each origin to it.
  const Point2 u = ext2 - ext1;
  const double len = std::max(u.length(), 1e-9);
  const Point2 n{-u.y / len, u.x / len};
  const Point2 off = n * (dim_line_point - ext1).dot(n);
  const Point2 a = ext1 + off, b = ext2 + off;
  return near_segment(p, a, b, tolerance) || near_segment(p, ext1, a, tolerance) ||
         near_segment(p, ext2, b, tolerance) || near_segment(p, third, dim_line_point, tolerance);
}

bool Dimension::hit_test_text(Point2 p) const {
  return std::abs(p.x - text_position_x) <= text_half_width && std::abs(p.y - text_position_y) <= text_half_height;
}

Bounds2D Dimension::bounds() const {
  Bounds2D b = Bounds2D::empty();
  b.add(dim_line_point);
  b.add(ext1);
  b.add(ext2);
  b.add(third);
  return b;
}

std::string_view Dimension::type_name() const {
  switch (kind) {
    case DimensionKind::Rotated: return "Linear Dimension";
    case DimensionKind::Aligned: return "Aligned Dimension";
    case DimensionKind::Angular: return "Angular Dimension";
    case DimensionKind::Diametric: return "Diametric Dimension";
    case DimensionKind::Radial: return "Radial Dimension";
    case DimensionKind::Angular3Point: return "Angular 3-Point Dimension";
    case DimensionKind::Ordinate: return "Ordinate Dimension";
    case DimensionKind::ArcLength: return "Arc Length Dimension";
  }
  return "Linear Dimension";
}

std::uint64_t Dimension::cache_key() const {
  kit::SipHasher13 h(0, 0);
  h.write_u8(static_cast<std::uint8_t>(kind));
  for (const Point2 p : {dim_line_point, ext1, ext2, third, arc_point}) {
    h.write_f64(p.x);
    h.write_f64(p.y);
  }
  h.write_f64(rotation);
  h.write_str(user_text);
  h.write_str(style_name);
  h.write_str(block_name);
  return h.finish();
}

void Dimension::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                     bool highlighted) const {
  const auto stroke = core::paint::entity_stroke(color, highlighted);
  const Point2 u = ext2 - ext1;
  const double len = std::max(u.length(), 1e-9);
  const Point2 n{-u.y / len, u.x / len};
  const Point2 off = n * (dim_line_point - ext1).dot(n);
  painter.line(to_screen(ext1 + off), to_screen(ext2 + off), stroke);
  painter.line(to_screen(ext1), to_screen(ext1 + off), stroke);
  painter.line(to_screen(ext2), to_screen(ext2 + off), stroke);
}

std::vector<SnapPoint> Dimension::snap_points() const {
  return {{SnapPointKind::Endpoint, ext1.x, ext1.y},
          {SnapPointKind::Endpoint, ext2.x, ext2.y},
          {SnapPointKind::Node, dim_line_point.x, dim_line_point.y}};
}

bool Dimension::move_grip(std::size_t index, Point2 to) {
  switch (index) {
    case 0: ext1 = to; return true;
    case 1: ext2 = to; return true;
    case 2: dim_line_point = to; return true;
    default: return false;
  }
}

void Dimension::translate(double dx, double dy) {
  for_each_point([&](Point2& p) { p += Point2{dx, dy}; });
  text_position_x += dx;
  text_position_y += dy;
}

void Dimension::rotate(Point2 base, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  for_each_point([&](Point2& p) {
    const Point2 d = p - base;
    p = {base.x + d.x * c - d.y * s, base.y + d.x * s + d.y * c};
  });
  rotation += angle * 57.29577951308232;
}

void Dimension::scale(Point2 base, double factor) {
  for_each_point([&](Point2& p) { p = base + (p - base) * factor; });
}

void Dimension::mirror(Point2 p1, Point2 p2) {
  const Point2 d = p2 - p1;
  const double len2 = d.length_squared();
  if (len2 < 1e-300) return;
  for_each_point([&](Point2& p) {
    const Point2 foot = p1 + d * ((p - p1).dot(d) / len2);
    p = foot * 2.0 - p;
  });
}

bool Dimension::crosses_window(Point2 min, Point2 max) const {
  const Bounds2D b = bounds();
  return !(b.max.x < min.x || b.min.x > max.x || b.max.y < min.y || b.min.y > max.y);
}

bool Dimension::inside_window(Point2 min, Point2 max) const {
  const Bounds2D b = bounds();
  return b.min.x >= min.x && b.max.x <= max.x && b.min.y >= min.y && b.max.y <= max.y;
}

}  // namespace orvo::cad::entities
