#include <orvo/cad/entities/arc.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/geometry.hpp>

#include <cmath>
#include <optional>

namespace orvo::cad::entities {

namespace {

Point2 on_circle(Point2 c, double r, double a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

double angle_of(Point2 p, Point2 c) { return std::atan2(p.y - c.y, p.x - c.x); }

// The circumcentre of three points; none when they are collinear.
std::optional<Point2> circumcenter(Point2 p1, Point2 p2, Point2 p3) {
  const double d = 2.0 * (p1.x * (p2.y - p3.y) + p2.x * (p3.y - p1.y) + p3.x * (p1.y - p2.y));
  if (std::abs(d) < 1e-10) return std::nullopt;
  const double s1 = p1.length_squared(), s2 = p2.length_squared(), s3 = p3.length_squared();
  return Point2{(s1 * (p2.y - p3.y) + s2 * (p3.y - p1.y) + s3 * (p1.y - p2.y)) / d,
                (s1 * (p3.x - p2.x) + s2 * (p1.x - p3.x) + s3 * (p2.x - p1.x)) / d};
}

}  // namespace

Arc::Arc(EntityId id, double cx, double cy, double r, double start, double end)
    : center{cx, cy}, radius(r), start_angle(start), end_angle(end) {
  id_ = id;
}

Point2 Arc::start_point() const { return on_circle(center, radius, start_angle); }
Point2 Arc::end_point() const { return on_circle(center, radius, end_angle); }

double Arc::sweep() const {
  double w = end_angle - start_angle;
  if (w < 0.0) w += kTwoPi;
  return w;
}

double Arc::mid_angle() const {
  double w = end_angle - start_angle;
  if (w <= 0.0) w += kTwoPi;
  return start_angle + w / 2.0;
}

std::array<Point2, Arc::kChords + 1> Arc::sample() const {
  std::array<Point2, kChords + 1> pts{};
  const double w = sweep();
  for (int k = 0; k <= kChords; ++k) pts[k] = on_circle(center, radius, start_angle + w * k / kChords);
  return pts;
}

Bounds2D Arc::bounds() const {
  const double a = normalize_angle(start_angle), b = normalize_angle(end_angle);
  Bounds2D box = Bounds2D::empty();
  box.add(start_point());
  box.add(end_point());
  const bool full = std::abs(a - b) < 1e-12;
  const double quadrants[4] = {0.0, kPi / 2, kPi, 3 * kPi / 2};
  for (int i = 0; i < 4; ++i) {
    const double q = quadrants[i];
    const bool passes = full || (a < b ? (a <= q && q <= b) : (q >= a || q <= b));
    if (!passes) continue;
    // Exact axis points, not cos/sin of pi/2 and friends.
    const Point2 offsets[4] = {{radius, 0}, {0, radius}, {-radius, 0}, {0, -radius}};
    box.add(center + offsets[i]);
  }
  return box;
}

void Arc::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
               bool highlighted) const {
  const auto pts = sample();
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  kit::Vec2f prev = to_screen(pts[0]);
  for (int k = 1; k <= kChords; ++k) {
    const kit::Vec2f next = to_screen(pts[k]);
    painter.line(prev, next, stroke);
    prev = next;
  }
}

bool Arc::hit_test(Point2 p, double tolerance) const {
  const double phi = normalize_angle(angle_of(p, center));
  const double a = normalize_angle(start_angle), b = normalize_angle(end_angle);
  const bool in_window = b >= a ? (a <= phi && phi <= b) : (phi >= a || phi <= b);
  if (!in_window) return false;
  return circle_outline_hit(center, radius, p, tolerance);
}

std::vector<SnapPoint> Arc::snap_points() const {
  const Point2 s = start_point(), e = end_point(), m = on_circle(center, radius, mid_angle());
  return {{SnapPointKind::Endpoint, s.x, s.y},
          {SnapPointKind::Endpoint, e.x, e.y},
          {SnapPointKind::Center, center.x, center.y},
          {SnapPointKind::Midpoint, m.x, m.y}};
}

bool Arc::move_grip(std::size_t index, Point2 to) {
  if (index == 2) {
    center = to;
    return true;
  }
  if (index != 0 && index != 1 && index != 3) return false;
  const Point2 s = start_point(), e = end_point(), m = on_circle(center, radius, mid_angle());
  const Point2 a = index == 0 ? to : s;
  const Point2 b = index == 1 ? to : e;
  const Point2 mid = index == 3 ? to : m;
  const std::optional<Point2> c = circumcenter(a, b, mid);
  if (!c) return false;
  const double r = index == 0 ? c->distance(to) : c->distance(s);
  if (index == 3 && !(r > 1e-10)) return false;
  const double alpha = angle_of(a, *c), beta = angle_of(b, *c), mu = angle_of(mid, *c);
  double w = beta - alpha;
  if (w <= 0.0) w += kTwoPi;
  double mm = mu - alpha;
  if (mm < 0.0) mm += kTwoPi;
  if (w >= mm) {
    start_angle = alpha;
    end_angle = beta;
  } else {
    // Reversed so that the arc still passes through the middle point.
    start_angle = beta;
    end_angle = alpha;
  }
  center = *c;
  radius = r;
  return true;
}

void Arc::translate(double dx, double dy) { center += Point2{dx, dy}; }

void Arc::rotate(Point2 base, double angle) {
  center = rotate_point(center, base, angle);
  start_angle += angle;
  end_angle += angle;
}

void Arc::scale(Point2 base, double factor) {
  center = scale_point(center, base, factor);
  radius *= std::abs(factor);
}

void Arc::mirror(Point2 p1, Point2 p2) {
  const Point2 d = p2 - p1;
  center = mirror_point(center, p1, p2);
  // A reflection reverses the direction of travel, so the ends swap.
  const double theta = std::atan2(d.y, d.x);
  const double old_start = start_angle;
  start_angle = 2.0 * theta - end_angle;
  end_angle = 2.0 * theta - old_start;
}

bool Arc::crosses_window(Point2 min, Point2 max) const {
  if (!box_overlaps_window(bounds(), min, max)) return false;
  const auto pts = sample();
  for (int k = 1; k <= kChords; ++k) {
    if (segment_intersects_rect(pts[k - 1], pts[k], min, max)) return true;
  }
  return false;
}

bool Arc::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
