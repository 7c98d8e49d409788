#include <orvo/cad/editing/fillet.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::editing {

using entities::PolylineVertex;

std::string_view fillet_error_text(FilletError e) {
  switch (e) {
    case FilletError::LinesParallel: return "FILLET: Lines are parallel";
    case FilletError::LinesParallelOrCoincident: return "FILLET: Lines are parallel or coincident";
    case FilletError::LineArcNeedsRadius: return "FILLET: Line-Arc fillet requires radius > 0";
    case FilletError::DegenerateLine: return "FILLET: Degenerate line";
    case FilletError::NoLineArcFillet: return "FILLET: No valid fillet found for Line-Arc";
    case FilletError::ArcArcNeedsRadius: return "FILLET: Arc-Arc fillet requires radius > 0";
    case FilletError::NoArcArcFillet: return "FILLET: No valid fillet found for Arc-Arc";
    case FilletError::LineEllipseTangentParallel: return "FILLET: Line and ellipse tangent are parallel";
    case FilletError::LineEllipseParallelHere: return "FILLET: Line and ellipse are parallel at this point";
    case FilletError::ArcEllipseNeedsRadius: return "FILLET: Arc-Ellipse fillet requires radius > 0";
    case FilletError::NoArcEllipseFillet: return "FILLET: No valid fillet found for Arc-Ellipse";
    case FilletError::EllipseEllipseNeedsRadius: return "FILLET: Ellipse-Ellipse fillet requires radius > 0";
    case FilletError::NoEllipseEllipseFillet: return "FILLET: No valid fillet found for Ellipse-Ellipse";
    case FilletError::PolylineTooShort: return "FILLET: Polyline needs at least 3 vertices";
    case FilletError::SameSegment: return "FILLET: Select two different segments";
    case FilletError::NotAdjacent: return "FILLET: Selected segments must be adjacent";
    case FilletError::DegenerateSegment: return "FILLET: Degenerate segment";
    case FilletError::SegmentsParallel: return "FILLET: Segments are parallel";
    case FilletError::RadiusTooLarge: return "FILLET: Radius too large for these segments";
  }
  return "";
}

namespace {

double polar(Point2 p, Point2 c) { return normalize_angle(std::atan2(p.y - c.y, p.x - c.x)); }

FilletArc shorter_arc(Point2 center, double radius, double a1, double a2) {
  const double d = normalize_angle(a2 - a1);
  if (d <= kTwoPi - d) return {center, radius, a1, a2};
  return {center, radius, a2, a1};
}

// The end nearer to p moves to p; the start only when strictly nearer.
LineEnds move_nearer_end(LineEnds line, Point2 p) {
  if (line.start.distance(p) < line.end.distance(p)) {
    line.start = p;
  } else {
    line.end = p;
  }
  return line;
}

Point2 unit_or_zero(Point2 v) {
  const double l = v.length();
  return l > 1e-10 ? v / l : Point2{};
}

}  // namespace

kit::Result<LineLineFillet, FilletError> fillet_line_line(LineEnds first, Point2 first_pick, LineEnds second,
                                                          Point2 second_pick, double radius) {
  const Point2 d1 = first.end - first.start;
  const Point2 d2 = second.end - second.start;
  const double cr = d1.cross(d2);
  if (std::abs(cr) < 1e-10) return kit::Err(FilletError::LinesParallel);
  const Point2 x = first.start + d1 * ((second.start - first.start).cross(d2) / cr);
  if (radius < 1e-6) {
    LineLineFillet out{first, second, std::nullopt};
    // Keep each line's part on the pick's side of the crossing.
    if ((first_pick - x).dot(d1) > 0.0) {
      out.first.start = x;
    } else {
      out.first.end = x;
    }
    if ((second_pick - x).dot(d2) > 0.0) {
      out.second.start = x;
    } else {
      out.second.end = x;
    }
    return out;
  }
  const Point2 u1 = unit_or_zero(d1);
  const Point2 u2 = unit_or_zero(d2);
  const Point2 r = (first_pick - x).dot(u1) > 0.0 ? u1 : -u1;
  const Point2 s = (second_pick - x).dot(u2) > 0.0 ? u2 : -u2;
  const double h = std::acos(std::clamp(r.dot(s), -1.0, 1.0)) / 2.0;
  if (h < 1e-6) return kit::Err(FilletError::LinesParallelOrCoincident);
  const double t = radius / std::abs(std::tan(h));
  const Point2 t1 = x + r * t;
  const Point2 t2 = x + s * t;
  const Point2 w = x + unit_or_zero(r + s) * (radius / std::abs(std::sin(h)));
  return LineLineFillet{move_nearer_end(first, t1), move_nearer_end(second, t2),
                        shorter_arc(w, radius, polar(t1, w), polar(t2, w))};
}

namespace {

std::optional<Point2> tangent_on_circle(Point2 f, double r, Point2 c, double big_r) {
  const Point2 v = c - f;
  const double len = v.length();
  if (len < 1e-6) return std::nullopt;
  const Point2 u = v / len;
  const Point2 p1 = f + u * r;
  if (std::abs(p1.distance(c) - big_r) < 1e-6) return p1;
  const Point2 p2 = f - u * r;
  if (std::abs(p2.distance(c) - big_r) < 1e-6) return p2;
  return std::nullopt;
}

bool in_span(double a, double start, double end) {
  // A circle arrives as 0 to 2 pi and contains every angle.
  if (std::abs(end - start - kTwoPi) < 1e-12 && start == 0.0) return true;
  return angle_on_arc(a, start, end);
}

}  // namespace

kit::Result<LineArcFillet, FilletError> fillet_line_arc(LineEnds line, Point2 line_pick, Point2 center,
                                                        double arc_radius, double start, double end,
                                                        Point2 arc_pick, double radius) {
  if (radius < 1e-6) return kit::Err(FilletError::LineArcNeedsRadius);
  const Point2 d = line.end - line.start;
  const double len = d.length();
  if (len < 1e-6) return kit::Err(FilletError::DegenerateLine);
  const Point2 n = Point2{-d.y, d.x} / len;
  struct Candidate {
    Point2 f, tl, ta;
  };
  std::vector<Candidate> found;
  const double a = d.length_squared();
  for (const double side : {1.0, -1.0}) {
    const Point2 q0 = line.start + n * (side * radius);
    for (const double dist : {arc_radius + radius, std::abs(arc_radius - radius)}) {
      if (dist < 1e-6 || a < 1e-20) continue;
      const double b = 2.0 * d.dot(q0 - center);
      const double c = (q0 - center).length_squared() - dist * dist;
      const double disc = b * b - 4.0 * a * c;
      std::vector<double> params;
      if (disc < -1e-10) continue;
      if (disc < 1e-10) {
        params.push_back(-b / (2.0 * a));
      } else {
        params.push_back((-b - std::sqrt(disc)) / (2.0 * a));
        params.push_back((-b + std::sqrt(disc)) / (2.0 * a));
      }
      for (const double p : params) {
        const Point2 f = q0 + d * p;
        const Point2 tl = line.start + d * ((f - line.start).dot(d) / a);
        const auto ta = tangent_on_circle(f, radius, center, arc_radius);
        if (!ta || !in_span(polar(*ta, center), start, end)) continue;
        found.push_back({f, tl, *ta});
      }
    }
  }
  if (found.empty()) return kit::Err(FilletError::NoLineArcFillet);
  std::size_t best = 0;
  double best_sum = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < found.size(); ++i) {
    const double sum = found[i].tl.distance(line_pick) + found[i].ta.distance(arc_pick);
    if (sum < best_sum) {
      best_sum = sum;
      best = i;
    }
  }
  const Candidate& c = found[best];
  return LineArcFillet{move_nearer_end(line, c.tl), polar(c.ta, center),
                       shorter_arc(c.f, radius, polar(c.tl, c.f), polar(c.ta, c.f))};
}

namespace {

struct CircleSide {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;
  double end = kTwoPi;
  bool spanned = true;  // false: the tangent point may lie anywhere on the circle
};
struct PairCandidate {
  Point2 f, t1, t2;
};

// Centres of radius-r circles touching both circles, with tangent points on the allowed spans,
// and the one whose tangent points lie nearest the picks (the first on ties).
std::optional<PairCandidate> best_pair_candidate(const CircleSide& one, Point2 pick1, const CircleSide& two,
                                                 Point2 pick2, double radius) {
  std::vector<PairCandidate> found;
  const Point2 c1 = one.center;
  const Point2 c2 = two.center;
  for (const double d1 : {one.radius + radius, std::abs(one.radius - radius)}) {
    if (d1 < 1e-6) continue;
    for (const double d2 : {two.radius + radius, std::abs(two.radius - radius)}) {
      if (d2 < 1e-6) continue;
      const double e = c1.distance(c2);
      if (!(e <= d1 + d2 + 1e-10 && e >= 1e-10 && e >= std::abs(d1 - d2) - 1e-10)) continue;
      const double k = (d1 * d1 - d2 * d2 + e * e) / (2.0 * e);
      const double h2 = d1 * d1 - k * k;
      if (h2 < -1e-10) continue;
      const double h = h2 < 1e-10 ? 0.0 : std::sqrt(h2);
      const Point2 v = (c2 - c1) / e;
      const Point2 base = c1 + v * k;
      std::vector<Point2> centers;
      if (h >= 1e-10) {
        centers.push_back(base + Point2{v.y, -v.x} * h);
        centers.push_back(base + Point2{-v.y, v.x} * h);
      } else {
        centers.push_back(base);
      }
      for (const Point2 f : centers) {
        const auto t1 = tangent_on_circle(f, radius, c1, one.radius);
        if (!t1 || (one.spanned && !in_span(polar(*t1, c1), one.start, one.end))) continue;
        const auto t2 = tangent_on_circle(f, radius, c2, two.radius);
        if (!t2 || (two.spanned && !in_span(polar(*t2, c2), two.start, two.end))) continue;
        found.push_back({f, *t1, *t2});
      }
    }
  }
  std::optional<PairCandidate> best;
  double best_sum = std::numeric_limits<double>::max();
  for (const auto& c : found) {
    const double sum = c.t1.distance(pick1) + c.t2.distance(pick2);
    if (sum < best_sum) {
      best_sum = sum;
      best = c;
    }
  }
  return best;
}

}  // namespace

kit::Result<ArcArcFillet, FilletError> fillet_arc_arc(const ArcShape& first, Point2 first_pick,
                                                      const ArcShape& second, Point2 second_pick, double radius) {
  if (radius < 1e-6) return kit::Err(FilletError::ArcArcNeedsRadius);
  const auto c = best_pair_candidate({first.center, first.radius, first.start, first.end, true}, first_pick,
                                     {second.center, second.radius, second.start, second.end, true}, second_pick,
                                     radius);
  if (!c) return kit::Err(FilletError::NoArcArcFillet);
  return ArcArcFillet{polar(c->t1, first.center), polar(c->t2, second.center),
                      shorter_arc(c->f, radius, polar(c->t1, c->f), polar(c->t2, c->f))};
}

kit::Result<LineEllipseFillet, FilletError> fillet_line_ellipse(LineEnds line, Point2 line_pick,
                                                                const EllipseShape& ellipse, Point2 ellipse_pick,
                                                                double radius) {
  const double t0 = closest_ellipse_param(ellipse, ellipse_pick);
  const Point2 e0 = ellipse.point_at(t0);
  const Point2 tau = ellipse_tangent(ellipse, t0);
  const double a = ellipse.major_axis.length();
  const Point2 e = tau * (20.0 * std::max(a, ellipse.ratio * a));
  const Point2 d = line.end - line.start;
  const double cr = d.cross(e);
  // The tangent comes from a nearest parameter resolved only to about 1e-5 rad, so an absolute
  // test on the cross product would never see a line parallel to it and the fillet would land at
  // a far crossing; compare the angle instead.
  const double dl = d.length();
  if (std::abs(cr) < 1e-10 || dl < 1e-10 || std::abs(d.cross(tau)) / dl < 1e-4) {
    return kit::Err(FilletError::LineEllipseTangentParallel);
  }
  const Point2 x = line.start + d * ((e0 - line.start).cross(e) / cr);
  if (radius < 1e-6) return LineEllipseFillet{move_nearer_end(line, x), t0, std::nullopt};
  const Point2 u1 = unit_or_zero(d);
  const Point2 r = (line_pick - x).dot(u1) > 0.0 ? u1 : -u1;
  const Point2 s = (ellipse_pick - x).dot(tau) > 0.0 ? tau : -tau;
  const double h = std::acos(std::clamp(r.dot(s), -1.0, 1.0)) / 2.0;
  if (h < 1e-6) return kit::Err(FilletError::LineEllipseParallelHere);
  const double t = radius / std::abs(std::tan(h));
  const Point2 t1 = x + r * t;
  const Point2 t2 = x + s * t;
  const Point2 w = x + unit_or_zero(r + s) * (radius / std::abs(std::sin(h)));
  return LineEllipseFillet{move_nearer_end(line, t1), closest_ellipse_param(ellipse, t2),
                           shorter_arc(w, radius, polar(t1, w), polar(t2, w))};
}

kit::Result<ArcEllipseFillet, FilletError> fillet_arc_ellipse(const ArcShape& arc, Point2 arc_pick,
                                                              const EllipseShape& ellipse, Point2 ellipse_pick,
                                                              double radius) {
  // A zero radius would make a zero-size arc; refused as for two arcs.
  if (radius < 1e-6) return kit::Err(FilletError::ArcEllipseNeedsRadius);
  const OsculatingCircle osc = osculating_circle(ellipse, closest_ellipse_param(ellipse, ellipse_pick));
  const auto c = best_pair_candidate({arc.center, arc.radius, arc.start, arc.end, true}, arc_pick,
                                     {osc.center, osc.radius, 0.0, kTwoPi, false}, ellipse_pick, radius);
  if (!c) return kit::Err(FilletError::NoArcEllipseFillet);
  return ArcEllipseFillet{polar(c->t1, arc.center), closest_ellipse_param(ellipse, c->t2),
                          shorter_arc(c->f, radius, polar(c->t1, c->f), polar(c->t2, c->f))};
}

kit::Result<EllipseEllipseFillet, FilletError> fillet_ellipse_ellipse(const EllipseShape& first, Point2 first_pick,
                                                                      const EllipseShape& second,
                                                                      Point2 second_pick, double radius) {
  if (radius < 1e-6) return kit::Err(FilletError::EllipseEllipseNeedsRadius);
  const OsculatingCircle o1 = osculating_circle(first, closest_ellipse_param(first, first_pick));
  const OsculatingCircle o2 = osculating_circle(second, closest_ellipse_param(second, second_pick));
  const auto c = best_pair_candidate({o1.center, o1.radius, 0.0, kTwoPi, false}, first_pick,
                                     {o2.center, o2.radius, 0.0, kTwoPi, false}, second_pick, radius);
  if (!c) return kit::Err(FilletError::NoEllipseEllipseFillet);
  return EllipseEllipseFillet{closest_ellipse_param(first, c->t1), closest_ellipse_param(second, c->t2),
                              shorter_arc(c->f, radius, polar(c->t1, c->f), polar(c->t2, c->f))};
}

ArcAtCut arc_cut_at(Point2 center, double radius, double start, double end, double theta) {
  const Point2 at = center + Point2{std::cos(theta), std::sin(theta)} * radius;
  const Point2 ps = center + Point2{std::cos(start), std::sin(start)} * radius;
  const Point2 pe = center + Point2{std::cos(end), std::sin(end)} * radius;
  if (pe.distance(at) <= ps.distance(at)) return {start, theta};
  return {theta, end};
}

ArcAtCut circle_cut_at(double theta) { return {theta + 0.01, theta + kTwoPi - 0.01}; }

std::size_t nearest_segment_index(const std::vector<PolylineVertex>& v, bool closed, Point2 p) {
  const std::size_t n = v.size();
  if (n < 2) return 0;
  const std::size_t segs = closed ? n : n - 1;
  std::size_t best = 0;
  double best_d = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < segs; ++i) {
    const Point2 a{v[i].x, v[i].y};
    const Point2 b{v[(i + 1) % n].x, v[(i + 1) % n].y};
    const double h = (b - a).length_squared();
    const double t = h > 1e-20 ? std::clamp((p - a).dot(b - a) / h, 0.0, 1.0) : 0.0;
    const double dist = p.distance(a + (b - a) * t);
    if (dist < best_d) {
      best_d = dist;
      best = i;
    }
  }
  return best;
}

kit::Result<PolylineFillet, FilletError> fillet_polyline(const std::vector<PolylineVertex>& v, bool closed,
                                                         Point2 first_pick, Point2 second_pick, double radius) {
  const std::size_t n = v.size();
  if (n < 3) return kit::Err(FilletError::PolylineTooShort);
  const std::size_t m = closed ? n : n - 1;
  const std::size_t s1 = nearest_segment_index(v, closed, first_pick);
  const std::size_t s2 = nearest_segment_index(v, closed, second_pick);
  if (s1 == s2) return kit::Err(FilletError::SameSegment);
  const std::size_t lo = std::min(s1, s2);
  const std::size_t hi = std::max(s1, s2);
  std::size_t corner = 0;
  if (hi == lo + 1) {
    corner = hi;
  } else if (closed && lo == 0 && hi == m - 1) {
    corner = 0;
  } else {
    return kit::Err(FilletError::NotAdjacent);
  }
  if (radius < 1e-6) return PolylineFillet{v, false};
  const Point2 k{v[corner].x, v[corner].y};
  const auto& va = v[(corner + n - 1) % n];
  const auto& vb = v[(corner + 1) % n];
  const Point2 d1 = k - Point2{va.x, va.y};
  const Point2 d2 = Point2{vb.x, vb.y} - k;
  if (d1.length() < 1e-10 || d2.length() < 1e-10) return kit::Err(FilletError::DegenerateSegment);
  const Point2 u1 = d1 / d1.length();
  const Point2 u2 = d2 / d2.length();
  const double cross = u1.cross(u2);
  if (std::abs(cross) < 1e-10) return kit::Err(FilletError::SegmentsParallel);
  const double c = u1.dot(u2);
  const double h = std::atan2(std::sqrt((1.0 - c) * 0.5), std::sqrt((1.0 + c) * 0.5));
  const double t = radius * std::tan(h);
  if (d1.length() < t || d2.length() < t) return kit::Err(FilletError::RadiusTooLarge);
  const Point2 t1 = k - u1 * t;
  const Point2 t2 = k + u2 * t;
  const Point2 nrm = cross > 0.0 ? Point2{-u1.y, u1.x} : Point2{u1.y, -u1.x};
  const Point2 center = t1 + nrm * radius;
  const double a1 = std::atan2(t1.y - center.y, t1.x - center.x);
  const double a2 = std::atan2(t2.y - center.y, t2.x - center.x);
  auto wrap = [](double s) {
    if (s < 0.0) s += kTwoPi;
    if (s > kTwoPi) s -= kTwoPi;
    return s;
  };
  const double bulge = cross > 0.0 ? std::tan(wrap(a2 - a1) / 4.0) : -std::tan(wrap(a1 - a2) / 4.0);
  PolylineFillet out{v, true};
  out.vertices[corner] = {t1.x, t1.y, bulge, 0.0, 0.0};
  out.vertices.insert(out.vertices.begin() + static_cast<std::ptrdiff_t>(corner + 1), {t2.x, t2.y, 0.0, 0.0, 0.0});
  return out;
}

}  // namespace orvo::cad::editing
