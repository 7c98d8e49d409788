#include <orvo/cad/entities/center_mark.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

CenterMark::CenterMark(EntityId id, Point2 c, double radius, double extension_length, double dash_scale,
                       bool extension_lines)
    : center(c),
      size(radius),
      extension(extension_length),
      pattern_scale(dash_scale > 1e-9 ? dash_scale : 1.0),
      show_extension_lines(extension_lines) {
  id_ = id;
}

std::vector<CenterMarkSegment> CenterMark::segments() const {
  const Point2 u{std::cos(rotation), std::sin(rotation)}, v{-u.y, u.x};
  const Point2 c = center;
  const double r = size, e = extension;
  std::vector<CenterMarkSegment> out{{c - u * (0.1 * r), c + u * (0.1 * r), false},
                                     {c - v * (0.1 * r), c + v * (0.1 * r), false}};
  if (show_extension_lines) {
    out.push_back({c - u * (r + e), c - u * (0.2 * r), true});
    out.push_back({c + u * (0.2 * r), c + u * (r + e), true});
    out.push_back({c - v * (r + e), c - v * (0.2 * r), true});
    out.push_back({c + v * (0.2 * r), c + v * (r + e), true});
  }
  return out;
}

Bounds2D CenterMark::bounds() const {
  const double h = size + extension;
  return Bounds2D{{center.x - h, center.y - h}, {center.x + h, center.y + h}};
}

void CenterMark::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                      bool highlighted) const {
  const core::paint::Stroke stroke{highlighted ? 2.0f : 1.2f, color};
  const kit::Vec2f c0 = to_screen(center), c1 = to_screen(center + Point2{1.0, 0.0});
  const double s = std::max(static_cast<double>(std::hypot(c1.x - c0.x, c1.y - c0.y)), 1e-6);
  const double k = pattern_scale > 1e-9 ? pattern_scale : 1.0;
  const bool dashed = 0.625 * k * s >= 4.0;
  static constexpr std::array<double, 4> kPattern{0.25, -0.125, 0.125, -0.125};
  for (const CenterMarkSegment& seg : segments()) {
    const kit::Vec2f a = to_screen(seg.from), b = to_screen(seg.to);
    if (!dashed || !seg.extension) {
      painter.line(a, b, stroke);
      continue;
    }
    const double j = std::hypot(b.x - a.x, b.y - a.y);
    if (j < 0.5) continue;
    const double dx = (b.x - a.x) / j, dy = (b.y - a.y) / j;
    double pos = 0.0;
    for (std::size_t step = 0; pos < j; ++step) {
      const double len = kPattern[step % kPattern.size()] * k * s;
      const double end = std::min(j, pos + std::max(std::abs(len), 0.5));
      if (len > 0) {
        painter.line({static_cast<float>(a.x + dx * pos), static_cast<float>(a.y + dy * pos)},
                     {static_cast<float>(a.x + dx * end), static_cast<float>(a.y + dy * end)}, stroke);
      }
      pos = end;
    }
  }
}

bool CenterMark::hit_test(Point2 p, double tolerance) const {
  const double t = std::max(tolerance, 1e-9);
  for (const CenterMarkSegment& s : segments()) {
    const Point2 e = s.to - s.from;
    const double len2 = e.dot(e);
    const Point2 c = len2 < 1e-12 ? s.from : s.from + e * std::clamp((p - s.from).dot(e) / len2, 0.0, 1.0);
    if (c.distance(p) <= t) return true;
  }
  return false;
}

std::vector<SnapPoint> CenterMark::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Center, center.x, center.y}};
  for (const CenterMarkSegment& s : segments()) {
    out.push_back({SnapPointKind::Endpoint, s.from.x, s.from.y});
    out.push_back({SnapPointKind::Endpoint, s.to.x, s.to.y});
  }
  return out;
}

bool CenterMark::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  center = to;
  detached = true;
  return true;
}

void CenterMark::translate(double dx, double dy) {
  center += Point2{dx, dy};
  detached = true;
}

void CenterMark::rotate(Point2 base, double angle) {
  center = rotate_point(center, base, angle);
  rotation += angle;
  detached = true;
}

void CenterMark::scale(Point2 base, double factor) {
  center = scale_point(center, base, factor);
  size *= std::abs(factor);
  extension *= std::abs(factor);
  detached = true;
}

void CenterMark::mirror(Point2 a, Point2 b) {
  const Point2 d = b - a;
  // A degenerate axis changes nothing, the detached flag included.
  if (d.length_squared() < 1e-12) return;
  center = mirror_point(center, a, b);
  rotation = 2.0 * std::atan2(d.y, d.x) - rotation;
  detached = true;
}

bool CenterMark::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool CenterMark::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
