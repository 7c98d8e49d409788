#include <orvo/cad/editing/trim.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::editing {

using entities::PolylineVertex;

std::string_view trim_error_text(TrimError e) {
  switch (e) {
    case TrimError::NoIntersection: return "TRIM: No intersection with cutting edges";
    case TrimError::CircleNeedsTwo: return "TRIM: Circle needs at least 2 intersection points";
    case TrimError::CircleNeedsTwoDistinct: return "TRIM: Circle needs at least 2 distinct intersection points";
    case TrimError::NoIntersectionOnEllipse: return "TRIM: No intersection with cutting edges on ellipse";
    case TrimError::FullEllipseNeedsTwo: return "TRIM: Full ellipse needs at least 2 intersection points";
    case TrimError::NoIntersectionOnPolyline: return "TRIM: No intersection with cutting edges found on polyline";
    case TrimError::TooFewVertices: return "";
  }
  return "";
}

namespace {

// Sorted, with values closer than `gap` to the previous kept one dropped.
void sort_unique(std::vector<double>& v, double gap) {
  std::sort(v.begin(), v.end());
  std::vector<double> kept;
  for (const double x : v) {
    if (kept.empty() || x - kept.back() > gap) kept.push_back(x);
  }
  v = std::move(kept);
}

std::size_t picked_piece(const std::vector<double>& t, double p) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i] - 1e-6 <= p && p <= t[i + 1] + 1e-6) return i;
  }
  return 0;
}

double angle_about(Point2 p, Point2 c) { return normalize_angle(std::atan2(p.y - c.y, p.x - c.x)); }

}  // namespace

kit::Result<std::vector<LinePiece>, TrimError> trim_line(Point2 start, Point2 end, Point2 click,
                                                         const std::vector<CutSegment>& edges) {
  std::vector<double> t;
  for (const auto& piece : edges) {
    const auto found = line_cut_params(start, end, piece);
    t.insert(t.end(), found.begin(), found.end());
  }
  if (t.empty()) return kit::Err(TrimError::NoIntersection);
  t.push_back(0.0);
  t.push_back(1.0);
  sort_unique(t, 1e-6);
  const Point2 d = end - start;
  const double len2 = d.length_squared();
  const double p = len2 < 1e-20 ? 0.0 : std::clamp((click - start).dot(d) / len2, 0.0, 1.0);
  const std::size_t picked = picked_piece(t, p);
  std::vector<LinePiece> out;
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (i == picked) continue;
    const LinePiece piece{start + d * t[i], start + d * t[i + 1]};
    if (piece.start.distance(piece.end) < 1e-6) continue;
    out.push_back(piece);
  }
  return out;
}

kit::Result<std::vector<ArcPiece>, TrimError> trim_arc(Point2 center, double radius, double start, double end,
                                                       Point2 click, const std::vector<CutSegment>& edges) {
  std::vector<double> angles;
  for (const auto& piece : edges) {
    const auto found = arc_cut_angles(center, radius, start, end, piece);
    angles.insert(angles.end(), found.begin(), found.end());
  }
  if (angles.empty()) return kit::Err(TrimError::NoIntersection);
  const double s = normalize_angle(start);
  const double e = normalize_angle(end);
  const double w = s < e ? e - s : e + kTwoPi - s;
  auto fraction = [&](double g) {
    if (std::abs(w) < 1e-10) return 0.0;
    return ((g >= s ? g : g + kTwoPi) - s) / w;
  };
  std::vector<double> f;
  for (const double g : angles) {
    const double gn = normalize_angle(g);
    if (angle_on_arc(gn, s, e)) f.push_back(fraction(gn));
  }
  f.push_back(0.0);
  f.push_back(1.0);
  sort_unique(f, 1e-6);
  const double h = angle_about(click, center);
  const double fc = angle_on_arc(h, s, e) ? fraction(h) : 0.5;
  const std::size_t picked = picked_piece(f, fc);
  double full = end - start;
  if (full <= 0.0) full += kTwoPi;
  std::vector<ArcPiece> out;
  for (std::size_t i = 0; i + 1 < f.size(); ++i) {
    if (i == picked) continue;
    const double r0 = normalize_angle(f[i] * full + start);
    const double q0 = normalize_angle(f[i + 1] * full + start);
    double swept = q0 - r0;
    if (q0 <= r0) swept += kTwoPi;
    if (swept < 1e-6) continue;
    out.push_back({center, radius, r0, q0});
  }
  return out;
}

kit::Result<std::vector<ArcPiece>, TrimError> trim_circle(Point2 center, double radius, Point2 click,
                                                          const std::vector<CutSegment>& edges) {
  std::vector<double> a;
  for (const auto& piece : edges) {
    const auto found = circle_cut_angles(center, radius, piece);
    a.insert(a.end(), found.begin(), found.end());
  }
  if (a.size() < 2) return kit::Err(TrimError::CircleNeedsTwo);
  sort_unique(a, 1e-6);
  if (a.size() < 2) return kit::Err(TrimError::CircleNeedsTwoDistinct);
  const std::size_t n = a.size();
  const double h = angle_about(click, center);
  std::size_t picked = n - 1;
  for (std::size_t k = 0; k < n; ++k) {
    const bool inside = k + 1 < n ? (a[k] <= h && h <= a[k + 1]) : (h >= a[n - 1] || h <= a[0]);
    if (inside) {
      picked = k;
      break;
    }
  }
  std::vector<ArcPiece> out;
  for (std::size_t k = 0; k < n; ++k) {
    if (k == picked) continue;
    out.push_back({center, radius, a[k], a[(k + 1) % n]});
  }
  return out;
}

namespace {

struct NormalEllipse {
  Point2 center;
  Point2 major;
  double ratio = 1.0;
  double shift = 0.0;  // stored parameter minus normalised parameter
  Point2 u, v;
  double a = 0.0, b = 0.0;

  Point2 at(double p) const { return center + u * (a * std::cos(p)) + v * (b * std::sin(p)); }
};

NormalEllipse normal_ellipse(Point2 center, Point2 major, double ratio) {
  NormalEllipse n;
  n.center = center;
  double k = std::isfinite(ratio) ? ratio : 1.0;
  if (k <= 1.0) {
    n.major = major;
    n.ratio = std::max(k, 0.001);
  } else {
    n.major = Point2{-major.y, major.x} * k;
    n.ratio = std::max(1.0 / k, 0.001);
    n.shift = kPi / 2.0;
  }
  n.a = n.major.length();
  const double w = std::atan2(n.major.y, n.major.x);
  n.u = {std::cos(w), std::sin(w)};
  n.v = {-std::sin(w), std::cos(w)};
  n.b = n.ratio * n.a;
  return n;
}

// Chord parameters where the chord q0-q1 meets a piece, up to 1 percent beyond its ends.
void chord_hits(Point2 q0, Point2 q1, const CutSegment& piece, std::vector<double>& out) {
  const Point2 l = q1 - q0;
  if (const auto* ln = std::get_if<CutLine>(&piece)) {
    const Point2 e = ln->end - ln->start;
    const double den = l.cross(e);
    if (std::abs(den) < 1e-10) return;
    const Point2 w = ln->start - q0;
    const double t = w.cross(e) / den;
    const double u = w.cross(l) / den;
    if (t > -0.01 && t < 1.01 && u > -1e-6 && u < 1.000001) out.push_back(t);
    return;
  }
  Point2 c;
  double r = 0.0;
  const CutArc* arc = std::get_if<CutArc>(&piece);
  if (arc != nullptr) {
    c = arc->center;
    r = arc->radius;
  } else {
    const auto& circle = std::get<CutCircle>(piece);
    c = circle.center;
    r = circle.radius;
  }
  const double aa = l.length_squared();
  if (aa < 1e-20) return;
  const Point2 f = q0 - c;
  const double bb = 2.0 * l.dot(f);
  const double cc = f.length_squared() - r * r;
  const double disc = bb * bb - 4.0 * aa * cc;
  std::vector<double> roots;
  if (disc < -1e-10) return;
  if (disc < 1e-10) {
    roots.push_back(-bb / (2.0 * aa));
  } else {
    const double sq = std::sqrt(disc);
    roots.push_back((-bb - sq) / (2.0 * aa));
    roots.push_back((-bb + sq) / (2.0 * aa));
  }
  for (const double t : roots) {
    if (!(t > -0.01 && t < 1.01)) continue;
    if (arc != nullptr) {
      const Point2 p = q0 + l * t;
      if (!angle_on_arc(std::atan2(p.y - c.y, p.x - c.x), arc->start, arc->end)) continue;
    }
    out.push_back(t);
  }
}

}  // namespace

kit::Result<std::vector<EllipsePiece>, TrimError> trim_ellipse(Point2 center, Point2 major_axis, double ratio,
                                                               double start, double end, Point2 click,
                                                               const std::vector<CutSegment>& edges) {
  if (edges.empty()) return kit::Err(TrimError::NoIntersectionOnEllipse);
  const NormalEllipse n = normal_ellipse(center, major_axis, ratio);
  const bool full = std::abs(std::abs(end - start) - kTwoPi) < 0.001;
  const double s0 = full ? 0.0 : start;
  const double w = full ? kTwoPi : end - s0;
  auto at_fraction = [&](double f) { return n.at(s0 + f * w - n.shift); };
  std::vector<double> cuts;
  std::vector<double> hits;
  for (const auto& piece : edges) {
    for (int k = 0; k < 256; ++k) {
      const Point2 q0 = at_fraction(k / 256.0);
      const Point2 q1 = at_fraction((k + 1) / 256.0);
      hits.clear();
      chord_hits(q0, q1, piece, hits);
      for (const double t : hits) {
        const double f = k / 256.0 + std::clamp(t, 0.0, 1.0) / 256.0;
        if (f > 1e-6 && f < 0.999999) cuts.push_back(f);
      }
    }
  }
  if (cuts.empty()) return kit::Err(TrimError::NoIntersectionOnEllipse);
  sort_unique(cuts, 1e-4);
  double fc = 0.0;
  double best = std::numeric_limits<double>::max();
  for (int i = 0; i <= 256; ++i) {
    const double dist = at_fraction(i / 256.0).distance(click);
    if (dist < best) {
      best = dist;
      fc = i / 256.0;
    }
  }
  std::vector<EllipsePiece> out;
  auto piece_of = [&](double f0, double f1) {
    return EllipsePiece{center, n.major, n.ratio, s0 + f0 * w - n.shift, s0 + f1 * w - n.shift};
  };
  if (!full) {
    std::vector<double> pos{0.0};
    pos.insert(pos.end(), cuts.begin(), cuts.end());
    pos.push_back(1.0);
    std::size_t picked = 0;
    for (std::size_t i = 0; i + 1 < pos.size(); ++i) {
      if (pos[i] <= fc && fc <= pos[i + 1]) {
        picked = i;
        break;
      }
    }
    for (std::size_t i = 0; i + 1 < pos.size(); ++i) {
      if (i == picked || pos[i + 1] - pos[i] < 1e-6) continue;
      out.push_back(piece_of(pos[i], pos[i + 1]));
    }
    return out;
  }
  if (cuts.size() == 1) return kit::Err(TrimError::FullEllipseNeedsTwo);
  const std::size_t count = cuts.size();
  std::size_t picked = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const double lo = cuts[k];
    const double hi = k + 1 < count ? cuts[k + 1] : cuts[0] + 1.0;
    const double f = fc < lo ? fc + 1.0 : fc;
    if (lo <= f && f <= hi) {
      picked = k;
      break;
    }
  }
  for (std::size_t k = 0; k < count; ++k) {
    if (k == picked) continue;
    const double hi = k + 1 < count ? cuts[k + 1] : cuts[0] + 1.0;
    out.push_back(EllipsePiece{center, n.major, n.ratio, kTwoPi * cuts[k] - n.shift, kTwoPi * hi - n.shift});
  }
  return out;
}

namespace {

enum class SegKind { Straight, Degenerate, Bulged };
struct SegGeom {
  SegKind kind = SegKind::Straight;
  Point2 a, b, center;
  double radius = 0.0, theta = 0.0, sigma = 0.0;
};

SegGeom segment_geometry(const std::vector<PolylineVertex>& v, std::size_t i) {
  SegGeom g;
  const auto& va = v[i];
  const auto& vb = v[(i + 1) % v.size()];
  g.a = {va.x, va.y};
  g.b = {vb.x, vb.y};
  const double bulge = va.bulge;
  if (std::abs(bulge) <= 1e-10) return g;
  const double c = g.a.distance(g.b);
  const double s = std::abs(bulge) * c / 2.0;
  if (c < 1e-10 || s < 1e-12) {
    g.kind = SegKind::Degenerate;
    return g;
  }
  g.kind = SegKind::Bulged;
  g.radius = (s * s + c * c / 4.0) / (2.0 * s);
  const Point2 d = g.b - g.a;
  const Point2 n{-d.y / c, d.x / c};
  const Point2 mid = (g.a + g.b) * 0.5;
  g.center = bulge > 0.0 ? mid + n * (g.radius - s) : mid - n * (g.radius - s);
  g.theta = std::atan2(g.a.y - g.center.y, g.a.x - g.center.x);
  g.sigma = 4.0 * std::atan(bulge);
  return g;
}

// Offset of angle g from theta along the segment's sweep, or none when g is off the segment.
std::optional<double> sweep_fraction(double g, const SegGeom& s) {
  if (std::abs(s.sigma) < 1e-10) return std::nullopt;
  double a = g - s.theta;
  if (s.sigma > 0.0) {
    a = normalize_angle(a);
    if (a > s.sigma + 1e-6) return std::nullopt;
  } else {
    a = normalize_angle(a);
    if (a > 0.0) a -= kTwoPi;
    if (a < s.sigma - 1e-6) return std::nullopt;
  }
  return std::clamp(a / s.sigma, 0.0, 1.0);
}

// Where along the segment the click falls: 0 at its start, 1 at its end.
double click_fraction(const SegGeom& s, Point2 p) {
  if (s.kind == SegKind::Bulged && std::abs(s.sigma) >= 1e-10) {
    double a = normalize_angle(std::atan2(p.y - s.center.y, p.x - s.center.x) - s.theta);
    if (s.sigma < 0.0 && a > 0.0) a -= kTwoPi;
    // Outside the sweep: the nearer end.
    if ((s.sigma > 0.0 && a > s.sigma) || (s.sigma < 0.0 && a < s.sigma)) {
      return p.distance(s.a) <= p.distance(s.b) ? 0.0 : 1.0;
    }
    return std::clamp(a / s.sigma, 0.0, 1.0);
  }
  const Point2 d = s.b - s.a;
  const double l2 = d.length_squared();
  return l2 <= 1e-20 ? 0.0 : std::clamp((p - s.a).dot(d) / l2, 0.0, 1.0);
}

double click_distance(const SegGeom& s, Point2 p) {
  auto to_chord = [&] {
    const Point2 d = s.b - s.a;
    const double l2 = d.length_squared();
    const double u = l2 <= 1e-20 ? 0.0 : std::clamp((p - s.a).dot(d) / l2, 0.0, 1.0);
    return p.distance(s.a + d * u);
  };
  switch (s.kind) {
    case SegKind::Straight: return to_chord();
    case SegKind::Degenerate: return (s.b - s.a).length_squared() < 1e-20 ? p.distance(s.a) : to_chord();
    case SegKind::Bulged: {
      if (std::abs(s.sigma) >= 1e-10) {
        const double g = std::atan2(p.y - s.center.y, p.x - s.center.x);
        double a = g - s.theta;
        bool inside = false;
        if (s.sigma > 0.0) {
          a = normalize_angle(a);
          inside = a <= s.sigma + 1e-6;
        } else {
          a = normalize_angle(a);
          if (a > 0.0) a -= kTwoPi;
          inside = a >= s.sigma - 1e-6;
        }
        const double f = std::clamp(a / s.sigma, 0.0, 1.0);
        if (inside && f > 0.0 && f < 1.0) return std::abs(p.distance(s.center) - s.radius);
      }
      return std::min(p.distance(s.a), p.distance(s.b));
    }
  }
  return std::numeric_limits<double>::max();
}

std::vector<double> segment_cuts(const SegGeom& s, const std::vector<CutSegment>& edges) {
  std::vector<double> out;
  if (s.kind == SegKind::Degenerate) return out;
  for (const auto& piece : edges) {
    if (s.kind == SegKind::Straight) {
      const auto found = line_cut_params(s.a, s.b, piece);
      out.insert(out.end(), found.begin(), found.end());
      continue;
    }
    const double lo = s.sigma > 0.0 ? s.theta : s.theta + s.sigma;
    const double hi = s.sigma > 0.0 ? s.theta + s.sigma : s.theta;
    for (const double g : arc_cut_angles(s.center, s.radius, lo, hi, piece)) {
      const auto f = sweep_fraction(g, s);
      if (f && *f > 1e-6 && *f < 0.999999) out.push_back(*f);
    }
  }
  sort_unique(out, 1e-6);
  return out;
}

}  // namespace

SegmentSplit polyline_point_at(const std::vector<PolylineVertex>& vertices, std::size_t i, double t) {
  const SegGeom s = segment_geometry(vertices, i);
  if (s.kind != SegKind::Bulged) return {s.a + (s.b - s.a) * t, 0.0, 0.0};
  const double lambda = t * s.sigma;
  const Point2 p = s.center + Point2{std::cos(s.theta + lambda), std::sin(s.theta + lambda)} * s.radius;
  return {p, std::tan(lambda / 4.0), std::tan(s.sigma * (1.0 - t) / 4.0)};
}

kit::Result<std::vector<std::vector<PolylineVertex>>, TrimError> trim_polyline(
    const std::vector<PolylineVertex>& vertices, bool closed, Point2 click, const std::vector<CutSegment>& edges) {
  if (vertices.size() < 2) return kit::Err(TrimError::TooFewVertices);
  const std::size_t n = closed ? vertices.size() : vertices.size() - 1;
  std::vector<SegGeom> segs;
  for (std::size_t i = 0; i < n; ++i) segs.push_back(segment_geometry(vertices, i));
  std::size_t j = 0;
  double best = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < n; ++i) {
    const double d = click_distance(segs[i], click);
    if (d < best) {
      best = d;
      j = i;
    }
  }
  std::vector<std::vector<double>> cuts;
  bool any = false;
  for (const auto& s : segs) {
    cuts.push_back(segment_cuts(s, edges));
    any = any || !cuts.back().empty();
  }
  if (!any) return kit::Err(TrimError::NoIntersectionOnPolyline);

  // The removed span runs between the cuts nearest the click on either side: on the clicked
  // segment itself the cuts below and above the click, elsewhere the last cut of the nearest
  // segment before it and the first cut of the nearest segment after it.
  const double tc = click_fraction(segs[j], click);
  struct Cut {
    std::size_t segment;
    double t;
  };
  auto cut_before = [&](bool wrap) -> std::optional<Cut> {
    for (auto it = cuts[j].rbegin(); it != cuts[j].rend(); ++it) {
      if (*it < tc) return Cut{j, *it};
    }
    for (std::size_t step = 1; step <= (wrap ? n : j); ++step) {
      const std::size_t i = (j + n - step) % n;
      if (!cuts[i].empty()) return Cut{i, cuts[i].back()};
    }
    return std::nullopt;
  };
  auto cut_after = [&](bool wrap) -> std::optional<Cut> {
    for (double t : cuts[j]) {
      if (t > tc) return Cut{j, t};
    }
    for (std::size_t step = 1; step <= (wrap ? n : n - 1 - j); ++step) {
      const std::size_t i = (j + step) % n;
      if (!cuts[i].empty()) return Cut{i, cuts[i].front()};
    }
    return std::nullopt;
  };

  if (closed) {
    // A closed outline keeps everything outside the removed span as one open polyline running
    // from the cut after the click, through the first vertex, round to the cut before it, so
    // the closing segment is not lost.
    const Cut to_cut = *cut_before(true);
    const Cut from_cut = *cut_after(true);
    const SegmentSplit from = polyline_point_at(vertices, from_cut.segment, from_cut.t);
    const SegmentSplit to = polyline_point_at(vertices, to_cut.segment, to_cut.t);
    std::vector<PolylineVertex> rest{{from.point.x, from.point.y, from.second_bulge, 0.0, 0.0}};
    if (from_cut.segment == to_cut.segment && to_cut.t > from_cut.t) {
      // Both cuts on one segment: what remains is the piece between them.
      const double part = (to_cut.t - from_cut.t) / (1.0 - from_cut.t);
      rest.front().bulge = polyline_point_at({rest.front(), vertices[(from_cut.segment + 1) % n]}, 0, part).first_bulge;
      rest.push_back({to.point.x, to.point.y, 0.0, 0.0, 0.0});
      std::vector<std::vector<PolylineVertex>> out;
      out.push_back(std::move(rest));
      return out;
    }
    std::size_t i = (from_cut.segment + 1) % n;
    while (true) {
      rest.push_back(vertices[i]);
      if (i == to_cut.segment) break;
      i = (i + 1) % n;
    }
    rest.back().bulge = to.first_bulge;
    rest.push_back({to.point.x, to.point.y, 0.0, 0.0, 0.0});
    std::vector<std::vector<PolylineVertex>> out;
    out.push_back(std::move(rest));
    return out;
  }

  std::vector<PolylineVertex> before;
  if (const auto k = cut_before(false)) {
    before.assign(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(k->segment + 1));
    const SegmentSplit split = polyline_point_at(vertices, k->segment, k->t);
    before.back().bulge = split.first_bulge;
    before.push_back({split.point.x, split.point.y, 0.0, 0.0, 0.0});
  } else {
    before.push_back(vertices.front());
  }

  std::vector<PolylineVertex> after;
  if (const auto m = cut_after(false)) {
    const SegmentSplit split = polyline_point_at(vertices, m->segment, m->t);
    after.push_back({split.point.x, split.point.y, split.second_bulge, 0.0, 0.0});
    for (std::size_t i = m->segment + 1; i < vertices.size(); ++i) after.push_back(vertices[i]);
  } else {
    after.push_back(vertices.back());
  }

  std::vector<std::vector<PolylineVertex>> out;
  if (before.size() >= 2) out.push_back(std::move(before));
  if (after.size() >= 2) out.push_back(std::move(after));
  return out;
}

}  // namespace orvo::cad::editing
