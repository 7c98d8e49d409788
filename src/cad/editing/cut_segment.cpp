#include <orvo/cad/editing/cut_segment.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <cmath>

namespace orvo::cad::editing {

double normalize_angle(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  return r;
}

bool angle_on_arc(double a, double start, double end) {
  const double g = normalize_angle(a);
  const double s = normalize_angle(start);
  const double e = normalize_angle(end);
  if (e >= s) return s <= g && g <= e;
  return g >= s || g <= e;
}

std::vector<LinePoint> line_circle_intersections(Point2 p0, Point2 p1, Point2 center, double radius) {
  std::vector<LinePoint> out;
  const Point2 d = p1 - p0;
  const Point2 f = p0 - center;
  const double a = d.length_squared();
  if (a < 1e-20) return out;
  const double b = 2.0 * f.dot(d);
  const double c = f.length_squared() - radius * radius;
  // Compare the discriminant scaled to the line's length so tangency does not depend on it.
  const double disc = (b * b - 4.0 * a * c) / (4.0 * a);
  const double tol = 1e-10 * std::max(1.0, radius * radius);
  if (disc < -tol) return out;
  if (disc <= tol) {
    const double t = -b / (2.0 * a);
    out.push_back({p0 + d * t, t});
    return out;
  }
  const double root = std::sqrt(b * b - 4.0 * a * c);
  const double t1 = (-b - root) / (2.0 * a);
  const double t2 = (-b + root) / (2.0 * a);
  out.push_back({p0 + d * t1, t1});
  out.push_back({p0 + d * t2, t2});
  return out;
}

std::vector<Point2> circle_circle_intersections(Point2 c1, double r1, Point2 c2, double r2) {
  std::vector<Point2> out;
  const Point2 v = c2 - c1;
  const double dist = v.length();
  if (dist < 1e-12) return out;
  const double tol = 1e-10 * std::max(1.0, r1 + r2);
  if (dist > r1 + r2 + tol || dist < std::abs(r1 - r2) - tol) return out;
  const double a = (r1 * r1 - r2 * r2 + dist * dist) / (2.0 * dist);
  const double h2 = r1 * r1 - a * a;
  const Point2 u = v / dist;
  const Point2 base = c1 + u * a;
  if (h2 <= tol * tol || h2 <= 0.0) {
    out.push_back(base);
    return out;
  }
  const double h = std::sqrt(h2);
  const Point2 n{-u.y, u.x};
  out.push_back(base + n * h);
  out.push_back(base - n * h);
  return out;
}

std::optional<SegmentArc> segment_arc(Point2 a, Point2 b, double bulge) {
  const Point2 d = b - a;
  const double c = d.length();
  if (c < 1e-10) return std::nullopt;
  const double s = std::abs(bulge) * c / 2.0;
  if (s < 1e-12) return std::nullopt;
  const double r = (s * s + c * c / 4.0) / (2.0 * s);
  const Point2 n{-d.y / c, d.x / c};
  const Point2 mid = (a + b) * 0.5;
  const double k = bulge > 0.0 ? (r - s) : -(r - s);
  const Point2 center = mid + n * k;
  return SegmentArc{center, r, std::atan2(a.y - center.y, a.x - center.x), 4.0 * std::atan(bulge)};
}

namespace {

using entities::entity_cast;

void polyline_pieces(const entities::Polyline& pl, std::vector<CutSegment>& out) {
  const auto& v = pl.vertices;
  if (v.size() < 2) return;
  const std::size_t count = pl.closed ? v.size() : v.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& va = v[i];
    const auto& vb = v[(i + 1) % v.size()];
    const Point2 a{va.x, va.y};
    const Point2 b{vb.x, vb.y};
    if (std::abs(va.bulge) < 1e-10) {
      out.push_back(CutLine{a, b});
      continue;
    }
    const Point2 d = b - a;
    const double c = d.length();
    if (c < 1e-10) continue;
    const double s = std::abs(va.bulge) * c / 2.0;
    const double r = (s * s + c * c / 4.0) / (2.0 * s);
    const Point2 n{-d.y / c, d.x / c};
    const Point2 mid = (a + b) * 0.5;
    const Point2 center = va.bulge > 0.0 ? mid + n * (r - s) : mid - n * (r - s);
    const double a1 = std::atan2(a.y - center.y, a.x - center.x);
    const double a2 = std::atan2(b.y - center.y, b.x - center.x);
    if (va.bulge > 0.0) {
      out.push_back(CutArc{center, r, a1, a2});
    } else {
      out.push_back(CutArc{center, r, a2, a1});
    }
  }
}

void ellipse_pieces(const entities::Ellipse& el, std::vector<CutSegment>& out) {
  const double a = el.major_axis.length();
  const double w = std::atan2(el.major_axis.y, el.major_axis.x);
  const Point2 u{std::cos(w), std::sin(w)};
  const Point2 v{-std::sin(w), std::cos(w)};
  const double b = el.ratio * a;
  const bool full = std::abs(std::abs(el.end_param - el.start_param) - kTwoPi) < 0.001;
  const double start = full ? 0.0 : el.start_param;
  const double sweep = full ? kTwoPi : el.end_param - el.start_param;
  auto at = [&](double p) { return el.center + u * (a * std::cos(p)) + v * (b * std::sin(p)); };
  Point2 prev = at(start);
  for (int i = 1; i <= 64; ++i) {
    const Point2 next = at(start + static_cast<double>(i) * sweep / 64.0);
    out.push_back(CutLine{prev, next});
    prev = next;
  }
  if (full) {
    const Point2 first = el.point_at(0.0);
    if (std::abs(prev.x - first.x) > 1e-10 || std::abs(prev.y - first.y) > 1e-10) {
      out.push_back(CutLine{prev, first});
    }
  }
}

}  // namespace

std::vector<CutSegment> entity_cut_segments(const entities::Entity& entity) {
  std::vector<CutSegment> out;
  if (const auto* line = entity_cast<entities::Line>(entity)) {
    out.push_back(CutLine{line->start, line->end});
  } else if (const auto* arc = entity_cast<entities::Arc>(entity)) {
    out.push_back(CutArc{arc->center, arc->radius, arc->start_angle, arc->end_angle});
  } else if (const auto* circle = entity_cast<entities::Circle>(entity)) {
    out.push_back(CutCircle{circle->center, circle->radius});
  } else if (const auto* pl = entity_cast<entities::Polyline>(entity)) {
    polyline_pieces(*pl, out);
  } else if (const auto* el = entity_cast<entities::Ellipse>(entity)) {
    ellipse_pieces(*el, out);
  }
  return out;
}

namespace {

bool strictly_inside(double t) { return t > 1e-6 && t < 0.999999; }
bool within_piece(double u) { return u > -1e-6 && u < 1.000001; }
double angle_of(Point2 p, Point2 center) { return normalize_angle(std::atan2(p.y - center.y, p.x - center.x)); }

}  // namespace

std::vector<double> line_cut_params(Point2 p0, Point2 p1, const CutSegment& piece) {
  std::vector<double> out;
  const Point2 d = p1 - p0;
  if (const auto* ln = std::get_if<CutLine>(&piece)) {
    const Point2 e = ln->end - ln->start;
    const double den = d.cross(e);
    if (std::abs(den) < 1e-10) return out;
    const Point2 w = ln->start - p0;
    const double t = w.cross(e) / den;
    const double u = w.cross(d) / den;
    if (strictly_inside(t) && within_piece(u)) out.push_back(t);
  } else if (const auto* circle = std::get_if<CutCircle>(&piece)) {
    for (const auto& hit : line_circle_intersections(p0, p1, circle->center, circle->radius)) {
      if (strictly_inside(hit.t)) out.push_back(hit.t);
    }
  } else if (const auto* arc = std::get_if<CutArc>(&piece)) {
    for (const auto& hit : line_circle_intersections(p0, p1, arc->center, arc->radius)) {
      if (strictly_inside(hit.t) && angle_on_arc(angle_of(hit.point, arc->center), arc->start, arc->end)) {
        out.push_back(hit.t);
      }
    }
  }
  return out;
}

std::vector<double> circle_cut_angles(Point2 center, double radius, const CutSegment& piece) {
  std::vector<double> out;
  if (const auto* ln = std::get_if<CutLine>(&piece)) {
    for (const auto& hit : line_circle_intersections(ln->start, ln->end, center, radius)) {
      if (within_piece(hit.t)) out.push_back(angle_of(hit.point, center));
    }
  } else if (const auto* arc = std::get_if<CutArc>(&piece)) {
    for (const Point2 p : circle_circle_intersections(arc->center, arc->radius, center, radius)) {
      if (angle_on_arc(angle_of(p, arc->center), arc->start, arc->end)) out.push_back(angle_of(p, center));
    }
  } else if (const auto* circle = std::get_if<CutCircle>(&piece)) {
    for (const Point2 p : circle_circle_intersections(circle->center, circle->radius, center, radius)) {
      out.push_back(angle_of(p, center));
    }
  }
  return out;
}

std::vector<double> arc_cut_angles(Point2 center, double radius, double start, double end,
                                   const CutSegment& piece) {
  std::vector<double> out;
  for (const double a : circle_cut_angles(center, radius, piece)) {
    if (angle_on_arc(a, start, end)) out.push_back(a);
  }
  return out;
}

}  // namespace orvo::cad::editing
