#include <orvo/cad/entities/ellipse.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kFullTolerance = 0.001;          // radians: a range this close to a turn is a full ellipse
constexpr double kMirrorFullTolerance = 1e-6;     // mirror keeps the range of anything this close to a turn
constexpr double kGripAxisMin = 0.001;            // world units: shorter major axes take no minor-grip edits
constexpr double kMinRatio = 0.001;
constexpr core::paint::Rgba8 kGripSquare{0, 100, 200, 255};
constexpr float kGripHalf = 2.0f;  // pixels

struct Frame {
  double a, b, theta;
  Point2 u, v;
};

Frame frame_of(const Ellipse& e) {
  const double a = e.major_axis.length();
  const double theta = std::atan2(e.major_axis.y, e.major_axis.x);
  const Point2 u{std::cos(theta), std::sin(theta)};
  return Frame{a, e.ratio * a, theta, u, u.perp()};
}

Point2 point_on(const Ellipse& e, const Frame& f, double t) {
  return e.center + f.u * (f.a * std::cos(t)) + f.v * (f.b * std::sin(t));
}

struct Sweep {
  double start, sweep;
};

Sweep drawn_sweep(const Ellipse& e) {
  if (e.is_full()) return {0.0, kTwoPi};
  double sweep = e.end_param - e.start_param;
  if (sweep <= 0.0) sweep += kTwoPi;
  return {e.start_param, sweep};
}

// True when parameter t (mod 2 pi) lies on the drawn range. Sweeps of a turn or more, which a
// range wider than 2 pi gives, cover every parameter.
bool on_sweep(const Sweep& s, double t) {
  const double span = std::abs(s.sweep);
  if (!(span < kTwoPi)) return true;
  const double lo = s.sweep > 0.0 ? s.start : s.start + s.sweep;
  return normalize_angle(t - lo) <= span;
}

}  // namespace

Ellipse::Ellipse(EntityId id, Point2 c, Point2 axis, double r, double s, double e)
    : center(c), major_axis(axis), ratio(r), start_param(s), end_param(e) {
  id_ = id;
}

bool Ellipse::is_full() const { return std::abs(std::abs(end_param - start_param) - kTwoPi) < kFullTolerance; }

Point2 Ellipse::point_at(double t) const { return point_on(*this, frame_of(*this), t); }

std::array<Point2, Ellipse::kChords + 1> Ellipse::sample() const {
  const Frame f = frame_of(*this);
  const Sweep s = drawn_sweep(*this);
  std::array<Point2, kChords + 1> pts;
  for (int k = 0; k <= kChords; ++k) {
    pts[static_cast<std::size_t>(k)] = point_on(*this, f, s.start + (static_cast<double>(k) / kChords) * s.sweep);
  }
  return pts;
}

Bounds2D Ellipse::bounds() const {
  const Frame f = frame_of(*this);
  if (is_full()) {
    // Exact half-extents of the rotated ellipse.
    const double c = std::cos(f.theta), s = std::sin(f.theta);
    const double hx = std::sqrt(f.a * f.a * c * c + f.b * f.b * s * s);
    const double hy = std::sqrt(f.a * f.a * s * s + f.b * f.b * c * c);
    return Bounds2D{{center.x - hx, center.y - hy}, {center.x + hx, center.y + hy}};
  }
  const Sweep sw = drawn_sweep(*this);
  Bounds2D box = Bounds2D::empty();
  box.add(point_on(*this, f, sw.start));
  box.add(point_on(*this, f, sw.start + sw.sweep));
  // The parameters where x and y reach their extremes.
  const double c = std::cos(f.theta), s = std::sin(f.theta);
  const double tx = std::atan2(-f.b * s, f.a * c);
  const double ty = std::atan2(f.b * c, f.a * s);
  for (const double t : {tx, tx + kPi, ty, ty + kPi}) {
    if (on_sweep(sw, t)) box.add(point_on(*this, f, t));
  }
  return box;
}

void Ellipse::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                   bool highlighted) const {
  const auto pts = sample();
  std::array<kit::Vec2f, kChords + 1> screen;
  for (std::size_t k = 0; k < pts.size(); ++k) screen[k] = to_screen(pts[k]);
  painter.polyline(screen, /*closed=*/is_full(), core::paint::entity_stroke(color, highlighted));
  if (!highlighted) return;
  for (const Point2 w : {center, center + major_axis, point_at(kPi / 2.0)}) {
    const kit::Vec2f s = to_screen(w);
    painter.rect({{s.x - kGripHalf, s.y - kGripHalf}, {s.x + kGripHalf, s.y + kGripHalf}}, kGripSquare,
                 core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
  }
}

bool Ellipse::hit_test(Point2 p, double tolerance) const {
  const Frame f = frame_of(*this);
  // The normalised distance is undefined for a collapsed ellipse: pick what it draws as.
  if (!(f.a > 0.0)) return within_square(center, p, tolerance);
  if (!(std::abs(f.b) > 0.0)) return segment_hit_square(p, center - major_axis, center + major_axis, tolerance);
  const double dx = p.x - center.x, dy = p.y - center.y;
  const double c = std::cos(f.theta), s = std::sin(f.theta);
  const double xl = c * dx + s * dy;
  const double yl = c * dy - s * dx;
  const double r = std::hypot(xl / f.a, yl / f.b);
  return tolerance >= std::max(f.a, std::abs(f.b)) * std::abs(r - 1.0);
}

std::vector<SnapPoint> Ellipse::snap_points() const {
  const Frame f = frame_of(*this);
  std::vector<SnapPoint> out;
  out.reserve(5);
  out.push_back({SnapPointKind::Center, center.x, center.y});
  for (const double t : {0.0, kPi / 2.0, kPi, 3.0 * kPi / 2.0}) {
    const Point2 q = point_on(*this, f, t);
    out.push_back({SnapPointKind::Quadrant, q.x, q.y});
  }
  return out;
}

bool Ellipse::move_grip(std::size_t index, Point2 to) {
  switch (index) {
    case 0: center = to; return true;
    case 1:
    case 3: {
      const double old_len = major_axis.length();
      major_axis = index == 1 ? to - center : center - to;
      const double new_len = major_axis.length();
      if (new_len > kGripAxisMin) ratio = ratio * old_len / new_len;  // the minor axis keeps its length
      return true;
    }
    case 2:
    case 4: {
      const double len = major_axis.length();
      if (len <= kGripAxisMin) return true;
      double f = to.distance(center) / len;
      if (!std::isfinite(f)) f = 1.0;
      if (f <= 1.0) {
        ratio = std::max(f, kMinRatio);
        return true;
      }
      // The minor axis outgrows the major one: swap them, keeping the arc where it was.
      major_axis = Point2{-major_axis.y * f, major_axis.x * f};
      ratio = std::max(1.0 / f, kMinRatio);
      start_param -= kPi / 2.0;
      end_param -= kPi / 2.0;
      return true;
    }
    default: return false;
  }
}

void Ellipse::translate(double dx, double dy) { center += Point2{dx, dy}; }

void Ellipse::rotate(Point2 base, double angle) {
  center = rotate_point(center, base, angle);
  major_axis = rotate_point(major_axis, Point2{}, angle);
}

void Ellipse::scale(Point2 base, double factor) {
  center = scale_point(center, base, factor);
  major_axis = major_axis * factor;
}

void Ellipse::mirror(Point2 p1, Point2 p2) {
  const Point2 d = p2 - p1;
  const double len2 = d.dot(d);
  if (!(len2 < kMirrorLineTolerance)) {
    major_axis = d * (2.0 * d.dot(major_axis) / len2) - major_axis;
    center = mirror_point(center, p1, p2);
  }
  // A reflection reverses the sense of the parameters.
  if (!(std::abs(end_param - start_param - kTwoPi) <= kMirrorFullTolerance)) {
    const double s = start_param;
    start_param = -end_param;
    end_param = -s;
  }
}

bool Ellipse::crosses_window(Point2 min, Point2 max) const {
  if (!box_overlaps_window(bounds(), min, max)) return false;
  const auto pts = sample();
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    if (segment_intersects_rect(pts[k], pts[k + 1], min, max)) return true;
  }
  return false;
}

bool Ellipse::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
