#include <orvo/cad/editing/chamfer.hpp>

#include <orvo/cad/editing/cut_segment.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::editing {

namespace {


double polar(Point2 c, Point2 q) { return normalize_angle(std::atan2(q.y - c.y, q.x - c.x)); }

Point2 unit(Point2 d) {
  const double l = d.length();
  return l > 1e-10 ? d / l : Point2{0, 0};
}

// The end of the line nearer to x moves to p (a tie moves the end).
LineEnds move_nearer_end(LineEnds l, Point2 x, Point2 p) {
  if (l.start.distance(x) < l.end.distance(x)) {
    l.start = p;
  } else {
    l.end = p;
  }
  return l;
}

// The point `distance` from x along the line, on the side of the pick.
Point2 along(const LineEnds& l, Point2 x, Point2 pick, double distance) {
  const Point2 u = unit(l.end - l.start);
  const double side = (pick - x).dot(u) > 0.0 ? 1.0 : -1.0;
  return x + u * (distance * side);
}

}  // namespace

std::string_view chamfer_error_text(ChamferError e) {
  switch (e) {
    case ChamferError::LinesParallel: return "CHAMFER: Lines are parallel";
    case ChamferError::LineArcNoIntersection: return "CHAMFER: Line and arc do not intersect";
    case ChamferError::LineArcNoIntersectionExtended: return "CHAMFER: Line and arc do not intersect (even extended)";
    case ChamferError::PolylineTooShort: return "CHAMFER: Polyline needs at least 3 vertices";
    case ChamferError::SameSegment: return "CHAMFER: Select two different segments";
    case ChamferError::NotAdjacent: return "CHAMFER: Selected segments must be adjacent";
    case ChamferError::DegenerateSegment: return "CHAMFER: Degenerate segment";
    case ChamferError::DistancesTooLarge: return "CHAMFER: Distances too large for these segments";
    case ChamferError::ArcsDoNotIntersect: return "CHAMFER: Arcs do not intersect";
    case ChamferError::LineEllipseParallel: return "CHAMFER: Line and ellipse tangent are parallel";
    case ChamferError::ArcEllipseParallel: return "CHAMFER: Arc and ellipse tangents are parallel";
    case ChamferError::EllipsesParallel: return "CHAMFER: Ellipse tangents are parallel";
  }
  return "";
}

kit::Result<LineLineChamfer, ChamferError> chamfer_line_line(LineEnds first, Point2 first_pick, double first_distance,
                                                            LineEnds second, Point2 second_pick,
                                                            double second_distance) {
  const Point2 d1 = first.end - first.start, d2 = second.end - second.start;
  const double c = d1.cross(d2);
  if (std::abs(c) < 1e-10) return kit::Err(ChamferError::LinesParallel);
  const Point2 x = first.start + d1 * ((second.start - first.start).cross(d2) / c);
  LineLineChamfer out;
  if (first_distance < 1e-6 && second_distance < 1e-6) {
    // Meeting only: each line keeps the part on the side of its pick.
    auto meet = [&](LineEnds l, Point2 pick) {
      if ((pick - x).dot(l.end - l.start) > 0.0) {
        l.start = x;
      } else {
        l.end = x;
      }
      return l;
    };
    out.first = meet(first, first_pick);
    out.second = meet(second, second_pick);
    return out;
  }
  const Point2 p1 = along(first, x, first_pick, first_distance);
  const Point2 p2 = along(second, x, second_pick, second_distance);
  out.first = move_nearer_end(first, x, p1);
  out.second = move_nearer_end(second, x, p2);
  out.bevel = LineEnds{p1, p2};
  return out;
}

kit::Result<LineArcChamfer, ChamferError> chamfer_line_arc(LineEnds line, Point2 line_pick, double line_distance,
                                                          const ArcShape& arc, Point2 arc_pick, double arc_distance) {
  const bool trim_only = line_distance < 1e-6 && arc_distance < 1e-6;
  const bool circle = std::abs(arc.end - arc.start - kTwoPi) < 1e-9;
  std::optional<Point2> x;
  double best = std::numeric_limits<double>::max();
  for (const LinePoint& q : line_circle_intersections(line.start, line.end, arc.center, arc.radius)) {
    if (trim_only && !circle && !angle_on_arc(polar(arc.center, q.point), arc.start, arc.end)) continue;
    const double sum = q.point.distance(line_pick) + q.point.distance(arc_pick);
    if (sum < best) best = sum, x = q.point;
  }
  if (!x) {
    return kit::Err(trim_only ? ChamferError::LineArcNoIntersection : ChamferError::LineArcNoIntersectionExtended);
  }
  LineArcChamfer out;
  const double sigma = polar(arc.center, *x);
  if (trim_only) {
    out.line = move_nearer_end(line, *x, *x);
    out.arc_cut_angle = sigma;
    return out;
  }
  // Along the arc towards the side of its pick.
  const double w = normalize_angle(polar(arc.center, arc_pick) - sigma);
  const double step = arc_distance / arc.radius;
  const double theta = normalize_angle(w < kTwoPi - w ? sigma + step : sigma - step);
  const Point2 qa = arc.center + Point2{std::cos(theta), std::sin(theta)} * arc.radius;
  const Point2 ql = along(line, *x, line_pick, line_distance);
  out.line = move_nearer_end(line, *x, ql);
  out.arc_cut_angle = theta;
  out.bevel = LineEnds{ql, qa};
  return out;
}

kit::Result<ArcArcChamfer, ChamferError> chamfer_arc_arc(const ArcShape& first, Point2 first_pick,
                                                        double first_distance, const ArcShape& second,
                                                        Point2 second_pick, double second_distance) {
  const std::vector<Point2> all = circle_circle_intersections(first.center, first.radius, second.center, second.radius);
  if (all.empty()) return kit::Err(ChamferError::ArcsDoNotIntersect);
  auto on = [](const ArcShape& a, Point2 q) {
    return std::abs(a.end - a.start - kTwoPi) < 1e-9 || angle_on_arc(polar(a.center, q), a.start, a.end);
  };
  // Meeting points on both arcs come first; only without one do the others count.
  std::vector<Point2> preferred;
  for (Point2 q : all) {
    if (on(first, q) && on(second, q)) preferred.push_back(q);
  }
  const std::vector<Point2>& candidates = preferred.empty() ? all : preferred;
  Point2 x = candidates.front();
  double best = std::numeric_limits<double>::max();
  for (Point2 q : candidates) {
    const double sum = q.distance(first_pick) + q.distance(second_pick);
    if (sum < best) best = sum, x = q;
  }
  const double a1 = polar(first.center, x), a2 = polar(second.center, x);
  ArcArcChamfer out;
  if (first_distance < 1e-6 && second_distance < 1e-6) {
    out.first_cut_angle = a1;
    out.second_cut_angle = a2;
    return out;
  }
  // Along each arc towards the side of its pick.
  auto towards_pick = [](const ArcShape& a, double alpha, Point2 pick, double d) {
    const double w = normalize_angle(polar(a.center, pick) - alpha);
    return normalize_angle(w < std::numbers::pi ? alpha + d / a.radius : alpha - d / a.radius);
  };
  out.first_cut_angle = towards_pick(first, a1, first_pick, first_distance);
  out.second_cut_angle = towards_pick(second, a2, second_pick, second_distance);
  auto at = [](const ArcShape& a, double t) { return a.center + Point2{std::cos(t), std::sin(t)} * a.radius; };
  out.bevel = LineEnds{at(first, out.first_cut_angle), at(second, out.second_cut_angle)};
  return out;
}

namespace {

using Kind = ChamferOperand::Kind;

struct Tangent {
  Point2 point;
  Point2 dir;  // unit
  double t = 0.0;      // ellipse parameter at the point
  double phi = 0.0;    // arc angle at the point
  double reach = 0.0;  // half length of the stand-in segment's share
};

Tangent tangent_of(const ChamferOperand& o) {
  Tangent tg;
  if (o.kind == Kind::Ellipse) {
    tg.t = closest_ellipse_param(o.ellipse, o.pick);
    tg.point = o.ellipse.point_at(tg.t);
    tg.dir = ellipse_tangent(o.ellipse, tg.t);
    const double a = o.ellipse.major_axis.length();
    tg.reach = std::max(a, a * o.ellipse.ratio);
  } else if (o.kind == Kind::Arc) {
    tg.phi = polar(o.arc.center, o.pick);
    tg.point = o.arc.center + Point2{std::cos(tg.phi), std::sin(tg.phi)} * o.arc.radius;
    tg.dir = {-std::sin(tg.phi), std::cos(tg.phi)};
    tg.reach = o.arc.radius;
  } else {
    tg.point = o.line.start;
    tg.dir = unit(o.line.end - o.line.start);
  }
  return tg;
}

}  // namespace

kit::Result<EllipseChamfer, ChamferError> chamfer_with_ellipse(const ChamferOperand& first,
                                                              const ChamferOperand& second) {
  const ChamferError parallel = first.kind == Kind::Line  ? ChamferError::LineEllipseParallel
                                : first.kind == Kind::Arc ? ChamferError::ArcEllipseParallel
                                                          : ChamferError::EllipsesParallel;
  const Tangent ta = tangent_of(first), tb = tangent_of(second);
  const double h = 10.0 * (ta.reach + tb.reach);
  // The stand-in segments: the line itself, or 2h along the tangent centred on the tangent point.
  auto segment = [h](const ChamferOperand& o, const Tangent& t) {
    return o.kind == Kind::Line ? LineEnds{o.line.start, o.line.end} : LineEnds{t.point - t.dir * h, t.point + t.dir * h};
  };
  const LineEnds sa = segment(first, ta), sb = segment(second, tb);
  const Point2 da = sa.end - sa.start, db = sb.end - sb.start;
  const double c = da.cross(db);
  // The tangent at an ellipse pick comes from a parameter search good to about 1e-4 rad, so
  // directions within that angle count as parallel; otherwise they would meet far away.
  const double la = da.length(), lb = db.length();
  if (std::abs(c) < 1e-10 || la < 1e-10 || lb < 1e-10 || std::abs(c) / (la * lb) < 1e-4) return kit::Err(parallel);
  const Point2 x = sa.start + da * ((sb.start - sa.start).cross(db) / c);
  EllipseChamfer out;
  const bool trim_only = first.distance < 1e-6 && second.distance < 1e-6;
  auto cut = [&](const ChamferOperand& o, const Tangent& t, Point2& chamfer_point) {
    OperandCut oc;
    if (o.kind == Kind::Line) {
      const Point2 p = trim_only ? x : along(o.line, x, o.pick, o.distance);
      oc.line = move_nearer_end(o.line, x, p);
      chamfer_point = p;
      return oc;
    }
    if (trim_only) {
      oc.arc_angle = t.phi;
      oc.ellipse_param = t.t;
      chamfer_point = t.point;
      return oc;
    }
    const Point2 q = x + t.dir * ((o.pick - x).dot(t.dir) > 0.0 ? o.distance : -o.distance);
    if (o.kind == Kind::Ellipse) {
      oc.ellipse_param = closest_ellipse_param(o.ellipse, q);
      chamfer_point = o.ellipse.point_at(oc.ellipse_param);
    } else {
      oc.arc_angle = polar(o.arc.center, q);
      chamfer_point = o.arc.center + Point2{std::cos(oc.arc_angle), std::sin(oc.arc_angle)} * o.arc.radius;
    }
    return oc;
  };
  Point2 pa, pb;
  out.first = cut(first, ta, pa);
  out.second = cut(second, tb, pb);
  if (!trim_only) out.bevel = LineEnds{pa, pb};
  return out;
}

kit::Result<PolylineChamfer, ChamferError> chamfer_polyline(const std::vector<entities::PolylineVertex>& vertices,
                                                           bool closed, Point2 first_pick, Point2 second_pick,
                                                           double first_distance, double second_distance) {
  const std::size_t n = vertices.size();
  if (n <= 2) return kit::Err(ChamferError::PolylineTooShort);
  const std::size_t s = closed ? n : n - 1;
  const std::size_t a = nearest_segment_index(vertices, closed, first_pick);
  const std::size_t b = nearest_segment_index(vertices, closed, second_pick);
  if (a == b) return kit::Err(ChamferError::SameSegment);
  std::size_t lo = std::min(a, b), hi = std::max(a, b), corner = 0;
  if (hi == lo + 1) {
    corner = hi;
  } else if (closed && lo == 0 && hi == s - 1) {
    corner = 0;
  } else {
    return kit::Err(ChamferError::NotAdjacent);
  }
  const std::size_t prev = corner == 0 ? n - 1 : lo;
  const Point2 p{vertices[prev].x, vertices[prev].y};
  const Point2 c{vertices[corner].x, vertices[corner].y};
  const Point2 nx{vertices[(corner + 1) % n].x, vertices[(corner + 1) % n].y};
  if (first_distance < 1e-6 && second_distance < 1e-6) return PolylineChamfer{vertices, false};
  const double l1 = c.distance(p), l2 = nx.distance(c);
  if (l1 < 1e-10 || l2 < 1e-10) return kit::Err(ChamferError::DegenerateSegment);
  if (l1 < first_distance || l2 < second_distance) return kit::Err(ChamferError::DistancesTooLarge);
  PolylineChamfer out{vertices, true};
  const Point2 back = c - (c - p) * (first_distance / l1);
  const Point2 on = c + (nx - c) * (second_distance / l2);
  out.vertices[corner] = entities::PolylineVertex{back.x, back.y, 0.0, 0.0, 0.0};
  out.vertices.insert(out.vertices.begin() + static_cast<std::ptrdiff_t>(corner + 1),
                      entities::PolylineVertex{on.x, on.y, 0.0, 0.0, 0.0});
  return out;
}

}  // namespace orvo::cad::editing
