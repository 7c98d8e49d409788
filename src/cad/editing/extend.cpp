#include <orvo/cad/editing/extend.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::editing {

using entities::PolylineVertex;

std::string_view extend_error_text(ExtendError e) {
  switch (e) {
    case ExtendError::NoBoundaries: return "EXTEND: No boundary edges available — pick at least one boundary first";
    case ExtendError::NoLineTarget:
      return "EXTEND: No boundary in extension direction — try clicking the OTHER end of the line, or pick a "
             "boundary that lies past that end";
    case ExtendError::NoTarget: return "EXTEND: No boundary edge found in extension direction";
    case ExtendError::EllipseAlreadyFull: return "EXTEND: Ellipse is already full";
    case ExtendError::ClosedPolyline: return "EXTEND: Cannot extend a closed polyline";
    case ExtendError::ZeroLengthEnd: return "";
  }
  return "";
}

namespace {

double polar(Point2 p, Point2 c) { return std::atan2(p.y - c.y, p.x - c.x); }

// Points of the ray from `from` through `to` (parameter t, 1 at `to`) on a piece; the caller filters t.
std::vector<LinePoint> ray_hits(Point2 from, Point2 to, const CutSegment& piece) {
  std::vector<LinePoint> out;
  const Point2 r = to - from;
  if (const auto* ln = std::get_if<CutLine>(&piece)) {
    const Point2 e = ln->end - ln->start;
    const double den = r.cross(e);
    if (std::abs(den) < 1e-10) return out;
    const Point2 w = ln->start - from;
    const double t = w.cross(e) / den;
    const double v = w.cross(r) / den;
    if (v > -1e-6 && v < 1.000001) out.push_back({from + r * t, t});
  } else if (const auto* arc = std::get_if<CutArc>(&piece)) {
    for (const auto& hit : line_circle_intersections(from, to, arc->center, arc->radius)) {
      if (angle_on_arc(polar(hit.point, arc->center), arc->start, arc->end)) out.push_back(hit);
    }
  } else {
    const auto& circle = std::get<CutCircle>(piece);
    out = line_circle_intersections(from, to, circle.center, circle.radius);
  }
  return out;
}

}  // namespace

std::optional<LineExtension> line_extension_target(Point2 start, Point2 end, Point2 click,
                                                   const std::vector<CutSegment>& boundaries) {
  const bool moves_start = click.distance(start) < click.distance(end);
  const Point2 moving = moves_start ? start : end;
  const Point2 fixed = moves_start ? end : start;
  const double len = moving.distance(fixed);
  const Point2 u = len <= 1e-10 ? Point2{} : (moving - fixed) / len;
  const Point2 far = fixed + u * 1e8;
  const double t_min = len / 1e8 + 1e-14;
  std::optional<LineExtension> best;
  double best_dist = std::numeric_limits<double>::max();
  for (const auto& piece : boundaries) {
    // A line boundary is tested with the open tolerance on its own parameter as well.
    for (const auto& hit : ray_hits(fixed, far, piece)) {
      if (!(hit.t > t_min)) continue;
      const double d = hit.point.distance(moving);
      if (d < best_dist) {
        best_dist = d;
        best = LineExtension{moves_start, hit.point};
      }
    }
  }
  return best;
}

kit::Result<LineExtension, ExtendError> extend_line(Point2 start, Point2 end, Point2 click,
                                                    const std::vector<CutSegment>& boundaries) {
  if (boundaries.empty()) return kit::Err(ExtendError::NoBoundaries);
  const auto target = line_extension_target(start, end, click, boundaries);
  if (!target) return kit::Err(ExtendError::NoLineTarget);
  return *target;
}

kit::Result<AngleExtension, ExtendError> extend_arc(Point2 center, double radius, double start, double end,
                                                    Point2 click, const std::vector<CutSegment>& boundaries) {
  const Point2 ps = center + Point2{std::cos(start), std::sin(start)} * radius;
  const Point2 pe = center + Point2{std::cos(end), std::sin(end)} * radius;
  const bool moves_start = click.distance(ps) < click.distance(pe);
  std::optional<double> kept;
  double best = std::numeric_limits<double>::max();
  for (const auto& piece : boundaries) {
    for (const double a : circle_cut_angles(center, radius, piece)) {
      if (angle_on_arc(a, start, end)) continue;
      double delta = normalize_angle(moves_start ? start - a : a - end);
      if (delta < 1e-6) delta += kTwoPi;
      if (delta < best) {
        best = delta;
        kept = a;
      }
    }
  }
  if (!kept) return kit::Err(ExtendError::NoTarget);
  return AngleExtension{moves_start, *kept};
}

kit::Result<AngleExtension, ExtendError> extend_ellipse(Point2 center, Point2 major_axis, double ratio,
                                                        double start, double end, Point2 click,
                                                        const std::vector<CutSegment>& boundaries) {
  double k = std::isfinite(ratio) ? ratio : 1.0;
  Point2 major = major_axis;
  double s = start;
  double e = end;
  if (k <= 1.0) {
    k = std::max(k, 0.001);
  } else {
    major = Point2{-major_axis.y * k, major_axis.x * k};
    k = std::max(1.0 / k, 0.001);
    s -= kPi / 2.0;
    e -= kPi / 2.0;
  }
  const double gap = kTwoPi - std::abs(e - s);
  if (gap < 1e-6) return kit::Err(ExtendError::EllipseAlreadyFull);
  if (boundaries.empty()) return kit::Err(ExtendError::NoTarget);
  const double a = major.length();
  const double b = k * a;
  const double th = std::atan2(major.y, major.x);
  const Point2 u{std::cos(th), std::sin(th)};
  const Point2 v{-std::sin(th), std::cos(th)};
  auto at = [&](double t) { return center + u * (a * std::cos(t)) + v * (b * std::sin(t)); };
  const bool moves_start = click.distance(at(s)) < click.distance(at(e));
  std::optional<double> kept;
  for (const auto& piece : boundaries) {
    for (int step = 0; step < 256; ++step) {
      const double t0 = moves_start ? s - (step + 1) * gap / 256.0 : e + step * gap / 256.0;
      const double t1 = moves_start ? s - step * gap / 256.0 : e + (step + 1) * gap / 256.0;
      const Point2 p0 = at(t0);
      const Point2 l = at(t1) - p0;
      std::vector<double> sig;
      if (const auto* ln = std::get_if<CutLine>(&piece)) {
        const Point2 eg = ln->end - ln->start;
        const double den = l.cross(eg);
        if (std::abs(den) < 1e-10) continue;
        const Point2 w = ln->start - p0;
        const double sg = w.cross(eg) / den;
        const double vv = w.cross(l) / den;
        if (sg > -0.01 && sg < 1.01 && vv > -1e-6 && vv < 1.000001) sig.push_back(sg);
      } else {
        const CutArc* arc = std::get_if<CutArc>(&piece);
        const Point2 c = arc ? arc->center : std::get<CutCircle>(piece).center;
        const double r = arc ? arc->radius : std::get<CutCircle>(piece).radius;
        const double aa = l.length_squared();
        if (aa < 1e-20) continue;
        const double bb = 2.0 * l.dot(p0 - c);
        const double cc = (p0 - c).length_squared() - r * r;
        const double d = bb * bb - 4.0 * aa * cc;
        std::vector<double> roots;
        if (d < -1e-10) continue;
        if (d < 1e-10) {
          roots.push_back(-bb / (2.0 * aa));
        } else {
          roots.push_back((-bb - std::sqrt(d)) / (2.0 * aa));
          roots.push_back((-bb + std::sqrt(d)) / (2.0 * aa));
        }
        for (const double sg : roots) {
          if (!(sg > -0.01 && sg < 1.01)) continue;
          if (arc && !angle_on_arc(polar(p0 + l * sg, c), arc->start, arc->end)) continue;
          sig.push_back(sg);
        }
      }
      for (double sg : sig) {
        sg = std::clamp(sg, 0.0, 1.0);
        const double f = moves_start ? (step + 1 - sg) / 256.0 : (step + sg) / 256.0;
        if (f > 1e-6 && (!kept || f < *kept)) kept = f;
      }
    }
  }
  if (!kept) return kit::Err(ExtendError::NoTarget);
  return moves_start ? AngleExtension{true, start - gap * *kept} : AngleExtension{false, end + gap * *kept};
}

kit::Result<std::vector<PolylineVertex>, ExtendError> extend_polyline(const std::vector<PolylineVertex>& vertices,
                                                                      bool closed, Point2 click,
                                                                      const std::vector<CutSegment>& boundaries) {
  const std::size_t n = vertices.size();
  if (n < 2 || closed) return kit::Err(ExtendError::ClosedPolyline);
  auto pos = [&](std::size_t i) { return Point2{vertices[i].x, vertices[i].y}; };
  const bool at_start = click.distance(pos(n - 1)) > click.distance(pos(0));
  const std::size_t moving = at_start ? 0 : n - 1;
  const std::size_t other = at_start ? 1 : n - 2;
  const std::size_t seg_from = at_start ? 0 : n - 2;  // vertex holding the end segment's bulge
  const double bulge = vertices[seg_from].bulge;
  std::vector<PolylineVertex> out = vertices;

  if (std::abs(bulge) > 1e-10 && !boundaries.empty()) {
    if (const auto arc = segment_arc(pos(seg_from), pos(seg_from + 1), bulge)) {
      const double reference = at_start ? arc->start : arc->start + arc->sweep;
      const double direction = at_start ? (arc->sweep > 0.0 ? -1.0 : 1.0) : (arc->sweep > 0.0 ? 1.0 : -1.0);
      std::optional<Point2> kept;
      double best_m = std::numeric_limits<double>::max();
      for (const auto& piece : boundaries) {
        std::vector<Point2> pts;
        if (const auto* ln = std::get_if<CutLine>(&piece)) {
          for (const auto& hit : line_circle_intersections(ln->start, ln->end, arc->center, arc->radius)) {
            if (hit.t > -1e-6 && hit.t < 1.000001) pts.push_back(hit.point);
          }
        } else if (const auto* circle = std::get_if<CutCircle>(&piece)) {
          pts = circle_circle_intersections(circle->center, circle->radius, arc->center, arc->radius);
        } else {
          const auto& barc = std::get<CutArc>(piece);
          for (const Point2 p : circle_circle_intersections(barc.center, barc.radius, arc->center, arc->radius)) {
            if (angle_on_arc(polar(p, barc.center), barc.start, barc.end)) pts.push_back(p);
          }
        }
        for (const Point2 p : pts) {
          const double m = normalize_angle((polar(p, arc->center) - reference) * direction);
          if (m > 1e-6 && m < kTwoPi - 1e-6 && m < best_m) {
            best_m = m;
            kept = p;
          }
        }
      }
      if (kept) {
        out[moving].x = kept->x;
        out[moving].y = kept->y;
        const double sgn = arc->sweep >= 0.0 ? 1.0 : -1.0;
        out[seg_from].bulge = std::tan((arc->sweep + sgn * best_m) / 4.0);
        return out;
      }
    }
  }

  const Point2 l = pos(moving);
  const Point2 d = l - pos(other);
  const double len = d.length();
  if (len < 1e-10) return kit::Err(ExtendError::ZeroLengthEnd);
  if (boundaries.empty()) return kit::Err(ExtendError::NoTarget);
  const Point2 far = l + d / len * 1e6;
  std::optional<Point2> best;
  double best_dist = std::numeric_limits<double>::max();
  for (const auto& piece : boundaries) {
    for (const auto& hit : ray_hits(l, far, piece)) {
      const double along = (hit.point - l).dot(d / len);
      if (along <= 1e-6) continue;
      const double dist = hit.point.distance(l);
      if (dist < best_dist) {
        best_dist = dist;
        best = hit.point;
      }
    }
  }
  if (!best) return kit::Err(ExtendError::NoTarget);
  out[moving].x = best->x;
  out[moving].y = best->y;
  return out;
}

}  // namespace orvo::cad::editing
