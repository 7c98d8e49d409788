#include <orvo/ui/viewport/snap/snap_calculator.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::viewport::snap {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kFar = std::numeric_limits<double>::max();

double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

double reduce_2pi(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  return r;
}
double reduce_360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

// Range test of the intersection step.
bool in_arc_range_closed(double angle, double start, double end) {
  const double s = reduce_2pi(start), e = reduce_2pi(end), a = reduce_2pi(angle);
  return s <= e ? (s <= a && a <= e) : (a >= s || a <= e);
}

// Range test of the perpendicular, tangent and nearest routines.
bool on_arc_sweep(double angle, double start, double end, double slack) {
  double sweep = reduce_2pi(end - start);
  if (sweep < 1e-12) sweep = kTwoPi;
  return reduce_2pi(angle - start) <= sweep + slack;
}

struct Candidate {
  explicit Candidate(double initial_best) : best(initial_best) {}
  Vec2 point;
  EntityId entity;
  std::uint8_t kind = kNoSnapKind;
  double best = 0.0;
  bool empty() const { return kind == kNoSnapKind; }
  // Replaces the candidate when strictly nearer than its best distance.
  void offer(Vec2 p, EntityId id, SnapPointKind k, double d) {
    if (d < best) {
      point = p;
      entity = id;
      kind = static_cast<std::uint8_t>(k);
      best = d;
    }
  }
};

struct Hint {
  bool visible = false;
  Vec2 point;
  double best = kFar;
  void offer(Vec2 c, Vec2 centre) {
    const double d = dist(c, centre);
    if (d < best) {
      visible = true;
      point = centre;
      best = d;
    }
  }
};

// A polyline segment's bulge arc: centre, radius, start angle, signed sweep.
struct BulgeArc {
  Vec2 centre;
  double radius = 0.0, a0 = 0.0, sweep = 0.0;
  double from() const { return sweep >= 0.0 ? a0 : a0 + sweep; }
  double to() const { return sweep >= 0.0 ? a0 + sweep : a0; }
};

std::optional<BulgeArc> bulge_arc(Vec2 p0, Vec2 p1, double b) {
  const double k = dist(p0, p1);
  if (k < 1e-10) return std::nullopt;
  const double s = std::abs(b) * k / 2.0;
  const double R = (s * s + (k / 2.0) * (k / 2.0)) / (2.0 * s);
  const double m = R - s;
  const double theta = std::atan2(p1.y - p0.y, p1.x - p0.x) + (b > 0.0 ? kPi / 2.0 : -kPi / 2.0);
  BulgeArc a;
  a.centre = {(p0.x + p1.x) / 2.0 + m * std::cos(theta), (p0.y + p1.y) / 2.0 + m * std::sin(theta)};
  a.radius = R;
  a.a0 = std::atan2(p0.y - a.centre.y, p0.x - a.centre.x);
  a.sweep = 4.0 * std::atan(b);
  return a;
}

// The polyline's segments as (start, end, bulge), closing segment included when closed.
struct PolySeg {
  Vec2 a, b;
  double bulge;
};
std::vector<PolySeg> poly_segs(const ent::Polyline& p) {
  std::vector<PolySeg> out;
  const auto& v = p.vertices;
  if (v.size() < 2) return out;
  const std::size_t n = p.closed ? v.size() : v.size() - 1;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& s = v[i];
    const auto& e = v[(i + 1) % v.size()];
    out.push_back({{s.x, s.y}, {e.x, e.y}, s.bulge});
  }
  return out;
}

// A rectangle's edges from its stored corners: bottom, right, top, left.
std::array<std::pair<Vec2, Vec2>, 4> rect_edges(Vec2 p1, Vec2 p2) {
  const Vec2 a{p1.x, p1.y}, b{p2.x, p1.y}, c{p2.x, p2.y}, d{p1.x, p2.y};
  return {{{a, b}, {b, c}, {c, d}, {d, a}}};
}
std::array<std::pair<Vec2, Vec2>, 4> rect_edges(const ent::Rectangle& r) { return rect_edges(r.corner1, r.corner2); }
// The same edges from the min and max corners (centre and nearest routines).
std::array<std::pair<Vec2, Vec2>, 4> rect_minmax_edges(const ent::Rectangle& r) {
  return rect_edges({std::min(r.corner1.x, r.corner2.x), std::min(r.corner1.y, r.corner2.y)},
                    {std::max(r.corner1.x, r.corner2.x), std::max(r.corner1.y, r.corner2.y)});
}

bool poly_in_search_range(const ent::Polyline& p) { return p.vertices.size() >= 2 && p.vertices.size() <= 4096; }

// Foot of c on segment a-b clamped to it (a when the segment is degenerate).
Vec2 clamped_foot(Vec2 a, Vec2 b, Vec2 c) {
  const Vec2 d = b - a;
  const double l2 = dot(d, d);
  if (l2 <= 1e-12) return a;
  const double t = std::clamp(dot(c - a, d) / l2, 0.0, 1.0);
  return a + d * t;
}

// Foot of `from` on segment a-b when its parameter lies on the segment (within a hair).
std::optional<Vec2> segment_foot(Vec2 a, Vec2 b, Vec2 from) {
  const Vec2 d = b - a;
  const double l2 = dot(d, d);
  if (l2 < 1e-10) return std::nullopt;
  const double t = dot(from - a, d) / l2;
  if (t < -1e-9 || t > 1.000000001) return std::nullopt;
  return a + d * t;
}

void perpendicular_to_circle(Vec2 centre, double r, std::optional<std::pair<double, double>> range, Vec2 last, Vec2 c,
                             EntityId id, Candidate& cand) {
  const double rho = dist(last, centre);
  if (rho < 1e-9) return;
  const Vec2 u = (last - centre) * (1.0 / rho);
  for (const Vec2 p : {centre + u * r, centre - u * r}) {
    if (range && !on_arc_sweep(std::atan2(p.y - centre.y, p.x - centre.x), range->first, range->second, 1e-9)) continue;
    cand.offer(p, id, SnapPointKind::Perpendicular, dist(c, p));
  }
}

void tangent_to_circle(Vec2 centre, double r, std::optional<std::pair<double, double>> range, Vec2 last, Vec2 c,
                       EntityId id, Candidate& cand) {
  const double rho = dist(last, centre);
  if (rho <= r + 1e-9) return;
  const double phi = std::atan2(last.y - centre.y, last.x - centre.x);
  const double alpha = std::acos(r / rho);
  for (const double a : {phi + alpha, phi - alpha}) {
    if (range && !on_arc_sweep(a, range->first, range->second, 1e-9)) continue;
    const Vec2 p{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
    cand.offer(p, id, SnapPointKind::Tangent, dist(c, p));
  }
}

// The nearest point of an arc (or bulge arc) to c, or none when c sits on the centre.
std::optional<Vec2> nearest_on_arc(Vec2 centre, double r, double start, double end, Vec2 c) {
  const double rho = dist(c, centre);
  if (rho < 1e-9) return std::nullopt;
  const double a = std::atan2(c.y - centre.y, c.x - centre.x);
  if (on_arc_sweep(a, start, end, 0.0)) return centre + (c - centre) * (r / rho);
  const Vec2 s{centre.x + r * std::cos(start), centre.y + r * std::sin(start)};
  const Vec2 e{centre.x + r * std::cos(end), centre.y + r * std::sin(end)};
  return dist(c, e) < dist(c, s) ? e : s;
}

std::optional<Vec2> nearest_on_ellipse(const ent::Ellipse& el, Vec2 p) {
  const double s = el.start_param;
  const double e2 = s < el.end_param ? el.end_param : el.end_param + kTwoPi;
  const double sweep = e2 - s;
  if (!(sweep > 0.0)) return std::nullopt;
  const auto at = [&](double t) { return el.point_at(t); };
  double best_t = s, best_d = kFar;
  for (int i = 0; i <= 256; ++i) {
    const double t = s + i * sweep / 256.0;
    const double d = dist(at(t), p);
    if (d < best_d) {
      best_d = d;
      best_t = t;
    }
  }
  double step = sweep / 256.0;
  for (int k = 0; k < 24; ++k) {
    step /= 2.0;
    const double dm = dist(at(best_t - step), p), dp = dist(at(best_t + step), p);
    if (dp < best_d && dp <= dm) {
      best_t += step;
      best_d = dp;
    } else if (dm < best_d) {
      best_t -= step;
      best_d = dm;
    }
  }
  return at(best_t);
}

void nearest_point_candidate(const ent::Entity& e, Vec2 c, EntityId id, Candidate& cand) {
  const auto offer = [&](Vec2 p) { cand.offer(p, id, SnapPointKind::Nearest, dist(c, p)); };
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    offer(clamped_foot(l->start, l->end, c));
  } else if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
    const double rho = dist(c, ci->center);
    if (rho > 0.0001) offer(ci->center + (c - ci->center) * (ci->radius / rho));
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    if (auto p = nearest_on_arc(a->center, a->radius, a->start_angle, a->end_angle, c)) offer(*p);
  } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    if (!poly_in_search_range(*pl)) return;
    for (const PolySeg& s : poly_segs(*pl)) {
      if (std::abs(s.bulge) < 1e-9 || dist(s.a, s.b) < 1e-10) {
        const Vec2 d = s.b - s.a;
        if (dot(d, d) > 1e-12) offer(clamped_foot(s.a, s.b, c));
      } else if (auto arc = bulge_arc(s.a, s.b, s.bulge)) {
        if (auto p = nearest_on_arc(arc->centre, arc->radius, arc->from(), arc->to(), c)) offer(*p);
      }
    }
  } else if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
    for (const auto& [p0, p1] : rect_minmax_edges(*r)) offer(clamped_foot(p0, p1, c));
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    if (auto p = nearest_on_ellipse(*el, c)) offer(*p);
  }
}

std::optional<Vec2> center_if_inside(const ent::Entity& e, Vec2 c) {
  if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
    if (ci->radius > dist(c, ci->center)) return ci->center;
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double rho = dist(c, a->center);
    const double ang = std::atan2(c.y - a->center.y, c.x - a->center.x) * 180.0 / kPi;
    const double s = a->start_angle * 180.0 / kPi, en = a->end_angle * 180.0 / kPi;
    if (rho < a->radius && reduce_360(ang - s) <= reduce_360(en - s)) return a->center;
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    const double A = std::hypot(el->major_axis.x, el->major_axis.y), B = el->ratio * A;
    if (A == 0.0 || B <= 0.0) return std::nullopt;
    const double rot = -std::atan2(el->major_axis.y, el->major_axis.x);
    const Vec2 d = c - el->center;
    const double x = d.x * std::cos(rot) - d.y * std::sin(rot), y = d.x * std::sin(rot) + d.y * std::cos(rot);
    if ((x / A) * (x / A) + (y / B) * (y / B) < 1.0) return el->center;
  }
  return std::nullopt;
}

struct CentreAndDistance {
  Vec2 centre;
  double distance;
};

std::optional<CentreAndDistance> center_by_outline(const ent::Entity& e, Vec2 c, double tol, EntityId id,
                                                   Candidate& cand) {
  std::optional<CentreAndDistance> r;
  if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
    r = CentreAndDistance{ci->center, std::abs(dist(c, ci->center) - ci->radius)};
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double ang = std::atan2(c.y - a->center.y, c.x - a->center.x) * 180.0 / kPi;
    const double s = a->start_angle * 180.0 / kPi, en = a->end_angle * 180.0 / kPi;
    const double offset = reduce_360(ang - s);
    if (!(offset <= reduce_360(en - s) + 15.0 || offset >= 345.0)) return std::nullopt;
    r = CentreAndDistance{a->center, std::abs(dist(c, a->center) - a->radius)};
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    const double A = std::hypot(el->major_axis.x, el->major_axis.y), B = el->ratio * A;
    const double rho = dist(c, el->center);
    if (rho + tol < B || rho - tol > A || A <= 0.0) return std::nullopt;
    const Vec2 u = el->major_axis * (1.0 / A);
    const Vec2 v{-u.y, u.x};
    const double s = el->start_param;
    const double e2 = s < el->end_param ? el->end_param : el->end_param + kTwoPi;
    double m = kFar;
    for (int i = 0; i <= 180; ++i) {
      const double t = s + i * (e2 - s) / 180.0;
      const Vec2 p = el->center + u * (A * std::cos(t)) + v * (B * std::sin(t));
      m = std::min(m, dist(c, p));
    }
    r = CentreAndDistance{el->center, m};
  }
  if (r && r->distance <= tol) cand.offer(r->centre, id, SnapPointKind::Center, r->distance);
  return r;
}

struct GeoProbe {
  Vec2 centre;
  double outline;
  bool inside;
};

std::optional<GeoProbe> geometric_center_probe(const ent::Entity& e, Vec2 c) {
  if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
    const auto edges = rect_minmax_edges(*r);
    double outline = kFar;
    bool inside = false;
    for (const auto& [a, b] : edges) {
      outline = std::min(outline, dist(c, clamped_foot(a, b, c)));
      if ((c.y < a.y) != (c.y < b.y) && c.x < (b.x - a.x) * (c.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    const Vec2 centre = (r->corner1 + r->corner2) * 0.5;
    return GeoProbe{centre, outline, inside};
  }
  const auto* p = ent::entity_cast<ent::Polyline>(e);
  if (!p || !p->closed || p->vertices.size() <= 2) return std::nullopt;
  const auto& v = p->vertices;
  const std::size_t n = v.size();
  double area2 = 0.0, cx = 0.0, cy = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % n];
    const double cr = a.x * b.y - b.x * a.y;
    area2 += cr;
    cx += (a.x + b.x) * cr;
    cy += (a.y + b.y) * cr;
  }
  const double A = area2 / 2.0;
  Vec2 centre;
  if (std::abs(A) > 1e-9) {
    centre = {cx / (6.0 * A), cy / (6.0 * A)};
  } else {
    for (const auto& q : v) centre = centre + Vec2{q.x, q.y};
    centre = centre * (1.0 / static_cast<double>(n));
  }
  double outline = kFar;
  bool inside = false;
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 pi{v[i].x, v[i].y}, pj{v[j].x, v[j].y};
    outline = std::min(outline, dist(c, clamped_foot(pj, pi, c)));
    if ((c.y < pi.y) != (c.y < pj.y) && c.x < (pj.x - pi.x) * (c.y - pi.y) / (pj.y - pi.y) + pi.x) inside = !inside;
  }
  return GeoProbe{centre, outline, inside};
}

void deferred_tangent_candidate(const ent::Entity& e, Vec2 c, double aperture, EntityId id, Candidate& cand) {
  const double T = 3.0 * aperture;
  if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
    const double rho = dist(c, ci->center);
    if (rho > 0.0001 && std::abs(rho - ci->radius) <= T) {
      cand.offer(ci->center + (c - ci->center) * (ci->radius / rho), id, SnapPointKind::Tangent,
                 std::abs(rho - ci->radius));
    }
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double rho = dist(c, a->center);
    if (!(rho > 0.0001 && std::abs(rho - a->radius) <= T)) return;
    const double dir = reduce_360(std::atan2(c.y - a->center.y, c.x - a->center.x) * 180.0 / kPi);
    const double s = reduce_360(a->start_angle * 180.0 / kPi);
    const double sweep = reduce_360((a->end_angle - a->start_angle) * 180.0 / kPi);
    // Within the sweep widened by 15 degrees at both ends, measured across 0 degrees.
    if (reduce_360(dir - (s - 15.0)) > sweep + 30.0) return;
    cand.offer(a->center + (c - a->center) * (a->radius / rho), id, SnapPointKind::Tangent, std::abs(rho - a->radius));
  } else if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    const Vec2 d = l->end - l->start;
    const double l2 = dot(d, d);
    const Vec2 foot = l2 <= 1e-12 ? l->start : l->start + d * (dot(c - l->start, d) / l2);
    if (dist(c, foot) <= T) cand.offer(foot, id, SnapPointKind::Tangent, dist(c, foot));
  } else if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
    for (const auto& [p0, p1] : rect_edges(*r)) {
      const Vec2 foot = clamped_foot(p0, p1, c);
      if (dist(c, foot) <= T) cand.offer(foot, id, SnapPointKind::Tangent, dist(c, foot));
    }
  }
}

bool is_hatch(const ent::Entity& e) { return e.type_name() == "Hatch"; }
bool is_dimension(const ent::Entity& e) { return ent::entity_cast<ent::Dimension>(e) != nullptr; }

std::optional<std::pair<double, double>> arc_range(const ent::Arc& a) {
  return std::pair<double, double>{a.start_angle, a.end_angle};
}

SnapPointKind override_point_kind(std::uint8_t o, bool& matches) {
  matches = true;
  switch (o) {
    case 0: return SnapPointKind::Endpoint;
    case 1: return SnapPointKind::Midpoint;
    case 3: return SnapPointKind::Quadrant;
    case 4: return SnapPointKind::Intersection;
    case 8: return SnapPointKind::Node;
    case 9: return SnapPointKind::Insertion;
    default: matches = false; return SnapPointKind::Endpoint;
  }
}

CurvePiece segment_piece(Vec2 a, Vec2 b) {
  CurvePiece p;
  p.a = a;
  p.b = b;
  return p;
}

}  // namespace

std::string_view snap_kind_label(SnapPointKind kind) {
  switch (kind) {
    case SnapPointKind::Endpoint: return "ENDPOINT";
    case SnapPointKind::Midpoint: return "MIDPOINT";
    case SnapPointKind::Center: return "CENTER";
    case SnapPointKind::GeometricCenter: return "GEOMETRIC CENTER";
    case SnapPointKind::Quadrant: return "QUADRANT";
    case SnapPointKind::Intersection: return "INTERSECTION";
    case SnapPointKind::Perpendicular: return "PERPENDICULAR";
    case SnapPointKind::Tangent: return "TANGENT";
    case SnapPointKind::Nearest: return "NEAREST";
    case SnapPointKind::Node: return "NODE";
    case SnapPointKind::Insertion: return "INSERTION";
    case SnapPointKind::Extension: return "EXTENSION";
  }
  return "";
}

OsnapKind governing_mode(SnapPointKind kind) {
  switch (kind) {
    case SnapPointKind::Endpoint: return OsnapKind::Endpoint;
    case SnapPointKind::Midpoint: return OsnapKind::Midpoint;
    case SnapPointKind::Center: return OsnapKind::Center;
    case SnapPointKind::GeometricCenter: return OsnapKind::GeometricCenter;
    case SnapPointKind::Quadrant: return OsnapKind::Quadrant;
    case SnapPointKind::Intersection: return OsnapKind::Intersection;
    case SnapPointKind::Perpendicular: return OsnapKind::Perpendicular;
    case SnapPointKind::Tangent: return OsnapKind::Tangent;
    case SnapPointKind::Nearest: return OsnapKind::Nearest;
    case SnapPointKind::Node: return OsnapKind::Node;
    case SnapPointKind::Insertion: return OsnapKind::Insertion;
    case SnapPointKind::Extension: return OsnapKind::Extension;
  }
  return OsnapKind::Endpoint;
}

void entity_curve_pieces(const ent::Entity& e, std::vector<CurvePiece>& out) {
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    out.push_back(segment_piece(l->start, l->end));
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    CurvePiece p;
    p.kind = CurvePiece::Kind::Circle;
    p.centre = c->center;
    p.radius = c->radius;
    out.push_back(p);
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    CurvePiece p;
    p.kind = CurvePiece::Kind::Arc;
    p.centre = a->center;
    p.radius = a->radius;
    p.start = a->start_angle;
    p.end = a->end_angle;
    out.push_back(p);
  } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    const auto& v = pl->vertices;
    std::size_t made = 0;
    for (std::size_t i = 0; i + 1 < v.size() && made < 64; ++i, ++made) {
      out.push_back(segment_piece({v[i].x, v[i].y}, {v[i + 1].x, v[i + 1].y}));
    }
    if (pl->closed && v.size() >= 3 && made <= 63) {
      out.push_back(segment_piece({v.back().x, v.back().y}, {v[0].x, v[0].y}));
    }
  } else if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
    for (const auto& [p0, p1] : rect_edges(*r)) out.push_back(segment_piece(p0, p1));
  }
}

std::vector<Vec2> piece_intersections(const CurvePiece& a, const CurvePiece& b) {
  using K = CurvePiece::Kind;
  std::vector<Vec2> out;
  if (a.kind == K::Segment && b.kind == K::Segment) {
    const Vec2 d1 = a.b - a.a, d2 = b.b - b.a;
    const double den = d1.x * d2.y - d1.y * d2.x;
    if (std::abs(den) < 1e-10) return out;
    const Vec2 w = b.a - a.a;
    const double t = (w.x * d2.y - w.y * d2.x) / den, u = (w.x * d1.y - w.y * d1.x) / den;
    if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) out.push_back(a.a + d1 * t);
    return out;
  }
  if (a.kind == K::Segment || b.kind == K::Segment) {
    const CurvePiece& s = a.kind == K::Segment ? a : b;
    const CurvePiece& c = a.kind == K::Segment ? b : a;
    const Vec2 d = s.b - s.a, f = s.a - c.centre;
    const double A = dot(d, d), B = 2.0 * dot(d, f), C = dot(f, f) - c.radius * c.radius;
    if (A < 1e-20) return out;
    const double disc = B * B - 4.0 * A * C;
    if (disc < -1e-10) return out;
    std::vector<double> ts;
    if (disc < 1e-10) {
      ts.push_back(-B / (2.0 * A));
    } else {
      ts.push_back((-B - std::sqrt(disc)) / (2.0 * A));
      ts.push_back((std::sqrt(disc) - B) / (2.0 * A));
    }
    for (double t : ts) {
      if (c.kind == K::Circle) {
        if (t >= 0.0 && t <= 1.0) out.push_back(s.a + d * t);
      } else {
        // The arc case keeps the looser parameter window of the line-circle routine.
        const Vec2 p = s.a + d * t;
        if (t >= -1e-6 && t <= 1.000001 && in_arc_range_closed(std::atan2(p.y - c.centre.y, p.x - c.centre.x), c.start, c.end))
          out.push_back(p);
      }
    }
    return out;
  }
  const double dd = dist(a.centre, b.centre);
  if (dd > a.radius + b.radius + 1e-10 || dd < std::abs(a.radius - b.radius) - 1e-10 || dd < 1e-10) return out;
  const double aa = (a.radius * a.radius - b.radius * b.radius + dd * dd) / (2.0 * dd);
  const double h2 = a.radius * a.radius - aa * aa;
  if (h2 < -1e-10) return out;
  const double h = h2 < 1e-10 ? 0.0 : std::sqrt(h2);
  const Vec2 delta = b.centre - a.centre;
  const Vec2 base = a.centre + delta * (aa / dd);
  std::vector<Vec2> pts;
  if (h < 1e-10) {
    pts.push_back(base);
  } else {
    const Vec2 off{delta.y * h / dd, -delta.x * h / dd};
    pts.push_back(base + off);
    pts.push_back(base - off);
  }
  for (const Vec2 p : pts) {
    const auto ok = [&](const CurvePiece& c) {
      return c.kind != K::Arc || in_arc_range_closed(std::atan2(p.y - c.centre.y, p.x - c.centre.x), c.start, c.end);
    };
    if (ok(a) && ok(b)) out.push_back(p);
  }
  return out;
}

SnapOutcome compute_object_snap(const SnapQuery& q, const core::document::EntityMap& entities,
                                std::uint64_t entity_count) {
  SnapOutcome out;
  if (entity_count > kMaxSnapEntities) {
    out.status = SnapStatus::TooManyEntities;
    out.entity_count = entity_count;
    return out;
  }
  if (q.snap_override == static_cast<std::uint8_t>(OsnapKind::None)) return out;

  const Vec2 c{q.cursor.x, q.cursor.y};
  const double ap = static_cast<double>(q.aperture_px / q.zoom);
  Vec2 view_min = q.view_min, view_max = q.view_max;
  if (!q.view_rect_given) {
    const float hx = (q.screen_size.x / q.zoom) * 0.5f, hy = (q.screen_size.y / q.zoom) * 0.5f;
    view_min = {q.view_centre.x - static_cast<double>(hx), q.view_centre.y - static_cast<double>(hy)};
    view_max = {q.view_centre.x + static_cast<double>(hx), q.view_centre.y + static_cast<double>(hy)};
  }

  const std::uint8_t override = q.snap_override;
  const bool has_override = override != kNoOverride;
  const bool dt = q.deferred_tangent;
  const bool map_empty = q.running_osnaps.empty();
  const auto lookup = [&](OsnapKind k, bool fallback) {
    const auto it = q.running_osnaps.find(k);
    return it == q.running_osnaps.end() ? fallback : it->second;
  };
  const bool free_modes = !has_override && !dt;
  const bool intersection_on = free_modes && (map_empty || lookup(OsnapKind::Intersection, true));
  const bool center_on = free_modes && (map_empty || lookup(OsnapKind::Center, true));
  const bool geo_on = free_modes && (map_empty || lookup(OsnapKind::GeometricCenter, true));
  const bool nearest_on = free_modes && !map_empty && lookup(OsnapKind::Nearest, false);
  const std::optional<Vec2> last =
      free_modes && !q.picked_points.empty() ? std::optional<Vec2>(q.picked_points.back()) : std::nullopt;
  const bool perp_on = last && !map_empty && lookup(OsnapKind::Perpendicular, false);
  const bool tan_on = last && !map_empty && lookup(OsnapKind::Tangent, false);

  Candidate primary(ap), centre_cand(ap), nearest(ap);
  bool whole_view = false;
  if (override == 5 || override == 6 || override == 10 || override == 11 || dt) {
    primary.best = kFar;
    whole_view = true;
  }
  Hint hint;
  std::vector<std::pair<EntityId, const ent::Entity*>> crossing_list;

  for (const auto& [id, boxed] : entities) {
    const ent::Entity& e = *boxed;
    if (q.ignore_hatch && is_hatch(e)) continue;
    const bool dim = q.ignore_dim_ext && is_dimension(e);
    const ent::Bounds2D b = e.bounds();
    if (!whole_view) {
      const bool off = b.max.x < c.x - 2 * ap || b.min.x > c.x + 2 * ap || b.max.y < c.y - 2 * ap || b.min.y > c.y + 2 * ap;
      if (off && !(center_on && center_if_inside(e, c))) continue;
    }
    if (view_max.x < b.min.x || b.max.x < view_min.x || view_max.y < b.min.y || b.max.y < view_min.y) continue;
    if (dt) {
      deferred_tangent_candidate(e, c, ap, id, primary);
      continue;
    }
    if (has_override) {
      switch (override) {
        case 2:
          (void)center_by_outline(e, c, ap, id, primary);
          break;
        case 5:
          if (const auto* l = ent::entity_cast<ent::Line>(e)) {
            const Vec2 d = l->end - l->start;
            const double l2 = dot(d, d);
            if (l2 >= 1e-10) {
              const Vec2 foot = l->start + d * (dot(c - l->start, d) / l2);
              primary.offer(foot, id, SnapPointKind::Perpendicular, dist(c, foot));
            }
          } else if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
            for (const auto& [p0, p1] : rect_edges(*r)) {
              if (auto foot = segment_foot(p0, p1, c)) primary.offer(*foot, id, SnapPointKind::Perpendicular, dist(c, *foot));
            }
          }
          break;
        case 6:
          deferred_tangent_candidate(e, c, ap, id, primary);
          break;
        case 7:
          nearest_point_candidate(e, c, id, primary);
          break;
        case 10:
          if (const auto* l = ent::entity_cast<ent::Line>(e); l && !q.picked_points.empty()) {
            const double L = dist(l->start, l->end);
            if (L > 0.0001) {
              const Vec2 u = (l->end - l->start) * (1.0 / L);
              const Vec2 lp = q.picked_points.back();
              const Vec2 p = lp + u * dot(c - lp, u);
              primary.offer(p, id, SnapPointKind::Perpendicular, dist(c, p));
            }
          }
          break;
        case 11:
          if (const auto* l = ent::entity_cast<ent::Line>(e)) {
            const Vec2 d = l->end - l->start;
            const double s = dot(d, d);
            if (s > 0.0001) {
              const double t = dot(c - l->start, d) / s;
              if (t < 0.0 || t > 1.0) {
                const Vec2 p = l->start + d * t;
                primary.offer(p, id, SnapPointKind::Extension, dist(c, p));
              }
            }
          }
          break;
        case 13:
          if (const auto probe = geometric_center_probe(e, c); probe && probe->outline <= ap) {
            primary.offer(probe->centre, id, SnapPointKind::GeometricCenter, probe->outline);
          }
          break;
        default: {
          bool matches = false;
          const SnapPointKind want = override_point_kind(override, matches);
          if (!matches) break;
          for (const ent::SnapPoint& sp : e.snap_points()) {
            if (sp.kind != want) continue;
            if (dim && sp.kind == SnapPointKind::Endpoint) continue;
            primary.offer({sp.x, sp.y}, id, sp.kind, dist(c, {sp.x, sp.y}));
          }
          break;
        }
      }
      continue;
    }

    if (intersection_on && crossing_list.size() <= 48) crossing_list.emplace_back(id, &e);
    if (nearest_on) nearest_point_candidate(e, c, id, nearest);
    if (last && perp_on) {
      const auto seg = [&](Vec2 a, Vec2 bb) {
        if (auto foot = segment_foot(a, bb, *last)) primary.offer(*foot, id, SnapPointKind::Perpendicular, dist(c, *foot));
      };
      if (const auto* l = ent::entity_cast<ent::Line>(e)) {
        seg(l->start, l->end);
      } else if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
        perpendicular_to_circle(ci->center, ci->radius, std::nullopt, *last, c, id, primary);
      } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
        perpendicular_to_circle(a->center, a->radius, arc_range(*a), *last, c, id, primary);
      } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e); pl && poly_in_search_range(*pl)) {
        for (const PolySeg& s : poly_segs(*pl)) {
          if (std::abs(s.bulge) < 1e-9) {
            seg(s.a, s.b);
          } else if (auto arc = bulge_arc(s.a, s.b, s.bulge)) {
            perpendicular_to_circle(arc->centre, arc->radius, std::pair{arc->from(), arc->to()}, *last, c, id, primary);
          }
        }
      } else if (const auto* r = ent::entity_cast<ent::Rectangle>(e)) {
        for (const auto& [p0, p1] : rect_edges(*r)) seg(p0, p1);
      }
    }
    if (last && tan_on) {
      if (const auto* ci = ent::entity_cast<ent::Circle>(e)) {
        tangent_to_circle(ci->center, ci->radius, std::nullopt, *last, c, id, primary);
      } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
        tangent_to_circle(a->center, a->radius, arc_range(*a), *last, c, id, primary);
      } else if (const auto* pl = ent::entity_cast<ent::Polyline>(e); pl && poly_in_search_range(*pl)) {
        for (const PolySeg& s : poly_segs(*pl)) {
          if (std::abs(s.bulge) < 1e-9) continue;
          if (auto arc = bulge_arc(s.a, s.b, s.bulge)) {
            tangent_to_circle(arc->centre, arc->radius, std::pair{arc->from(), arc->to()}, *last, c, id, primary);
          }
        }
      }
    }
    for (const ent::SnapPoint& sp : e.snap_points()) {
      if (dim && sp.kind == SnapPointKind::Endpoint) continue;
      if (!map_empty && !lookup(governing_mode(sp.kind), true)) continue;
      primary.offer({sp.x, sp.y}, id, sp.kind, dist(c, {sp.x, sp.y}));
    }
    if (center_on) {
      const auto r = center_by_outline(e, c, ap, id, centre_cand);
      if (r && r->distance <= ap) {
        hint.offer(c, r->centre);
      } else if (auto inside = center_if_inside(e, c)) {
        hint.offer(c, *inside);
      }
    }
    if (geo_on) {
      const auto probe = geometric_center_probe(e, c);
      if (!probe) continue;
      if (probe->outline <= ap && probe->outline < centre_cand.best) {
        centre_cand.point = probe->centre;
        centre_cand.entity = id;
        centre_cand.kind = static_cast<std::uint8_t>(SnapPointKind::GeometricCenter);
        centre_cand.best = probe->outline;
      }
      if (probe->outline > ap && !probe->inside) continue;
      hint.offer(c, probe->centre);
    }
  }

  if (intersection_on && crossing_list.size() >= 2 && crossing_list.size() <= 48) {
    for (std::size_t i = 0; i < crossing_list.size(); ++i) {
      for (std::size_t j = i + 1; j < crossing_list.size(); ++j) {
        std::vector<CurvePiece> pa, pb;
        entity_curve_pieces(*crossing_list[i].second, pa);
        entity_curve_pieces(*crossing_list[j].second, pb);
        for (const CurvePiece& a : pa) {
          for (const CurvePiece& bpiece : pb) {
            for (const Vec2 p : piece_intersections(a, bpiece)) {
              primary.offer(p, crossing_list[i].first, SnapPointKind::Intersection, dist(c, p));
            }
          }
        }
      }
    }
  }

  Candidate P = primary;
  if (P.empty() && !centre_cand.empty() && dist(c, centre_cand.point) <= ap) P = centre_cand;
  if (!nearest.empty() && !P.empty()) {
    const bool centre_kind = P.kind == static_cast<std::uint8_t>(SnapPointKind::Center) ||
                             P.kind == static_cast<std::uint8_t>(SnapPointKind::GeometricCenter);
    if (centre_kind && dist(c, P.point) > ap) P = nearest;
  } else if (!nearest.empty() && P.empty()) {
    P = nearest;
  }
  out.hint = hint.point;
  if (P.empty()) {
    out.status = SnapStatus::NoSnap;
    out.hint_visible = hint.visible;
    return out;
  }
  out.status = SnapStatus::Found;
  out.kind = P.kind;
  out.point = P.point;
  out.entity = P.entity;
  out.hint_visible = hint.visible && dist(P.point, hint.point) > 1e-6;
  return out;
}

}  // namespace orvo::ui::viewport::snap
