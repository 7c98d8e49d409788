#include <orvo/cad/entities/polyline.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::entities::polyline";
// Chords of the bulged-segment approximation in the crossing test.
constexpr std::size_t kCrossingChords = 16;

Point2 pos(const PolylineVertex& v) { return {v.x, v.y}; }

Point2 left_normal(Point2 d) {
  const double len = d.length();
  return len > 0.0 ? Point2{-d.y / len, d.x / len} : Point2{0.0, 0.0};
}

// Inside the triangle, with a tolerance that grows with the pick aperture and the triangle.
bool in_triangle(Point2 p, Point2 a, Point2 b, Point2 c, double t) {
  const double tt = std::max(t, 1e-6);
  const double longest = std::max({a.distance(b), b.distance(c), c.distance(a)});
  const double eps = std::max(1e-6, tt * longest);
  const double d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  const bool neg = d1 < -eps || d2 < -eps || d3 < -eps;
  const bool pos_side = d1 > eps || d2 > eps || d3 > eps;
  return !(neg && pos_side);
}

bool in_quad(Point2 p, const std::array<Point2, 4>& q, double t) {
  return in_triangle(p, q[0], q[1], q[2], t) || in_triangle(p, q[0], q[2], q[3], t);
}

std::array<Point2, 4> band_quad(Point2 a, Point2 b, double half_a, double half_b) {
  const Point2 n = left_normal(b - a);
  return {a + n * half_a, b + n * half_b, b - n * half_b, a - n * half_a};
}

// Intersection of the lines p + s u and q + s v; none when parallel.
std::optional<Point2> line_meet(Point2 p, Point2 u, Point2 q, Point2 v) {
  const double den = u.cross(v);
  if (std::abs(den) < 1e-300) return std::nullopt;
  const double s = (q - p).cross(v) / den;
  return p + u * s;
}

}  // namespace

BulgeArc bulge_arc(Point2 a, Point2 b, double bulge) {
  const Point2 c = b - a;
  const double len = c.length();
  BulgeArc arc;
  arc.sweep = 4.0 * std::atan(bulge);
  arc.radius = (len / 2.0) / std::abs(std::sin(arc.sweep / 2.0));
  const double dir = std::atan2(c.y, c.x) + (bulge > 0 ? kPi / 2 : -kPi / 2);
  const double dist = std::cos(arc.sweep / 2.0) * arc.radius;
  const Point2 mid = (a + b) * 0.5;
  arc.center = {mid.x + dist * std::cos(dir), mid.y + dist * std::sin(dir)};
  arc.start = std::atan2(a.y - arc.center.y, a.x - arc.center.x);
  return arc;
}

Polyline::Polyline(EntityId id, std::vector<PolylineVertex> verts, bool is_closed)
    : vertices(std::move(verts)), closed(is_closed) {
  id_ = id;
}

std::size_t Polyline::segment_count() const {
  const std::size_t n = vertices.size();
  if (n == 0) return 0;
  return closed ? n : n - 1;
}

std::pair<std::size_t, std::size_t> Polyline::segment(std::size_t i) const { return {i, (i + 1) % vertices.size()}; }

Bounds2D Polyline::bounds() const {
  std::vector<Point2> pts;
  pts.reserve(vertices.size());
  for (const PolylineVertex& v : vertices) pts.push_back(pos(v));
  for (std::size_t i = 0; i < segment_count(); ++i) {
    const auto [ia, ib] = segment(i);
    const PolylineVertex& va = vertices[ia];
    const Point2 a = pos(va), b = pos(vertices[ib]);
    if (!(std::abs(va.bulge) > 1e-10) || !(a.distance(b) > 1e-10)) continue;
    const BulgeArc arc = bulge_arc(a, b, va.bulge);
    const double lo = std::min(arc.start, arc.start + arc.sweep), hi = std::max(arc.start, arc.start + arc.sweep);
    for (double q : {0.0, kPi / 2, kPi, -kPi / 2}) {
      while (q < lo) q += kTwoPi;
      while (q > hi) q -= kTwoPi;
      if (lo <= q && q <= hi) pts.push_back({arc.center.x + arc.radius * std::cos(q), arc.center.y + arc.radius * std::sin(q)});
    }
  }
  Bounds2D box = bounds_of_or_zero(pts);
  double h = 0.0;
  for (const PolylineVertex& v : vertices) h = std::max({h, std::abs(v.start_width), std::abs(v.end_width)});
  h /= 2.0;
  if (h > 0.0) {
    box.min -= Point2{h, h};
    box.max += Point2{h, h};
  }
  return box;
}

std::string_view Polyline::type_name() const {
  if (display_name) return *display_name;
  return is_3d ? "3D Polyline" : "Polyline";
}

std::uint64_t Polyline::cache_key() const {
  kit::SipHasher13 h(0, 0);
  h.write_u8(closed ? 1 : 0);
  h.write_u8(is_3d ? 1 : 0);
  h.write_u8(linetype_generation ? 1 : 0);
  for (const PolylineVertex& v : vertices) {
    h.write_f64(v.x);
    h.write_f64(v.y);
    h.write_f64(v.bulge);
    h.write_f64(v.start_width);
    h.write_f64(v.end_width);
  }
  return h.finish();
}

void Polyline::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                    bool highlighted) const {
  if (vertices.size() < 2) return;
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  for (std::size_t i = 0; i < segment_count(); ++i) {
    const auto [ia, ib] = segment(i);
    const PolylineVertex& va = vertices[ia];
    const Point2 a = pos(va), b = pos(vertices[ib]);
    if (std::abs(va.bulge) < 1e-10) {
      painter.line(to_screen(a), to_screen(b), stroke);
      continue;
    }
    const double chord = a.distance(b);
    if (chord < 1e-10) continue;
    const BulgeArc arc = bulge_arc(a, b, va.bulge);
    if (kit::log::enabled(kit::log::Level::Debug, kLogTarget)) {
      const double sagitta = std::abs(va.bulge) * chord / 2.0;
      KIT_LOG_DEBUG(kLogTarget, "Drawing arc segment: start=({},{}) end=({},{}) bulge={}", kit::dbg(a.x), kit::dbg(a.y),
                    kit::dbg(b.x), kit::dbg(b.y), kit::dbg(va.bulge));
      KIT_LOG_DEBUG(kLogTarget, "Arc calc: radius={}, center=({},{}), h={}, sagitta={}, chord={}, included_angle={}rad",
                    kit::dbg(arc.radius), kit::dbg(arc.center.x), kit::dbg(arc.center.y),
                    kit::dbg(arc.radius - sagitta), kit::dbg(sagitta), kit::dbg(chord), kit::dbg(arc.sweep));
    }
    const int steps = std::max(32, static_cast<int>(std::floor(16.0 * std::abs(arc.sweep) / kPi)));
    kit::Vec2f prev = to_screen(a);
    for (int k = 1; k <= steps; ++k) {
      const double ang = arc.start + arc.sweep * k / steps;
      const kit::Vec2f next =
          to_screen(Point2{arc.center.x + arc.radius * std::cos(ang), arc.center.y + arc.radius * std::sin(ang)});
      painter.line(prev, next, stroke);
      prev = next;
    }
  }
}

bool Polyline::hit_test(Point2 p, double t) const {
  if (vertices.size() < 2) return false;
  const std::size_t segs = segment_count();

  // Width pass: the band of each wide segment.
  const bool any_width = std::any_of(vertices.begin(), vertices.end(), [](const PolylineVertex& v) {
    return std::abs(v.start_width) > 1e-9 || std::abs(v.end_width) > 1e-9;
  });
  if (any_width) {
    for (std::size_t i = 0; i < segs; ++i) {
      const auto [ia, ib] = segment(i);
      const PolylineVertex& va = vertices[ia];
      const Point2 a = pos(va), b = pos(vertices[ib]);
      const double h = std::max(std::abs(va.start_width), std::abs(va.end_width)) / 2.0;
      if (!(h > 1e-9)) continue;
      const double len = a.distance(b);
      const double sagitta = std::abs(va.bulge) * len / 2.0;
      if (std::abs(va.bulge) < 1e-6 || sagitta < 1e-12) {
        const Point2 d = b - a;
        if (d.dot(d) < 1e-18) continue;
        const double s = std::clamp((p - a).dot(d) / d.dot(d), 0.0, 1.0);
        const Point2 n = a + d * s;
        const double half = std::abs(va.end_width * s + va.start_width * (1.0 - s)) / 2.0;
        if (half + t >= p.distance(n)) return true;
      } else if (len >= 1e-9) {
        const BulgeArc arc = bulge_arc(a, b, va.bulge);
        const double rho = p.distance(arc.center);
        const double dir = va.bulge > 0 ? 1.0 : -1.0;
        const double pick = normalize_angle(dir * (std::atan2(p.y - arc.center.y, p.x - arc.center.x) - arc.start));
        double included = normalize_angle(std::abs(arc.sweep));
        if (included == 0.0) included = kTwoPi;
        if (std::abs(rho - arc.radius) <= t + h && pick <= included) return true;
        if (arc.radius <= t + h && rho <= arc.radius + h + t) return true;
      }
    }
  }

  // Joint pass: the corner wedges between wide segments.
  const std::size_t n = vertices.size();
  for (std::size_t j = 0; j < n; ++j) {
    if (!closed && (j == 0 || j + 1 == n)) continue;
    const PolylineVertex& prev = vertices[(j + n - 1) % n];
    const PolylineVertex& cur = vertices[j];
    const PolylineVertex& next = vertices[(j + 1) % n];
    const double hi = prev.end_width / 2.0, ho = cur.start_width / 2.0;
    const Point2 v = pos(cur);
    const Point2 din = v - pos(prev), dout = pos(next) - v;
    if (!(hi >= 1e-10 || ho >= 1e-10) || din.length() < 1e-10 || dout.length() < 1e-10) continue;
    const double hmax = std::max(hi, ho);
    if (t + hmax >= p.distance(v)) return true;
    const Point2 ui = din / din.length(), uo = dout / dout.length();
    const Point2 ni = left_normal(din), no = left_normal(dout);
    const Point2 li = v + ni * hi, ri = v - ni * hi, lo = v + no * ho, ro = v - no * ho;
    if (std::abs(ui.cross(uo)) > 1e-10) {
      struct Corner { Point2 in, out; };
      const Corner pairs[4] = {{li, lo}, {li, ro}, {ri, lo}, {ri, ro}};
      for (const Corner& c : pairs) {
        const std::optional<Point2> x = line_meet(c.in, ui, c.out, uo);
        // A far miter point (nearly parallel chords) would make a spike, not a corner.
        if (!x || x->distance(v) > 4.0 * hmax) continue;
        if (in_triangle(p, c.in, *x, c.out, t)) return true;
        if (in_triangle(p, c.in, *x, v, t) || in_triangle(p, v, *x, c.out, t)) return true;
      }
    } else {
      if (in_triangle(p, v, li, lo, t) || in_triangle(p, v, lo, ri, t) || in_triangle(p, v, ri, ro, t) ||
          in_triangle(p, v, ro, li, t))
        return true;
    }
  }

  // Segment pass: the centrelines and the quadrilaterals of straight and bulged segments.
  for (std::size_t i = 0; i < segs; ++i) {
    const auto [ia, ib] = segment(i);
    const PolylineVertex& va = vertices[ia];
    const Point2 a = pos(va), b = pos(vertices[ib]);
    const double sw = va.start_width, ew = va.end_width;
    const bool wide = sw > 1e-10 || ew > 1e-10;
    if (std::abs(va.bulge) < 1e-10) {
      const Point2 d = b - a;
      if (d.dot(d) < 1e-10) {
        if (within_square(a, p, std::max(t, std::max(sw, ew) / 2.0))) return true;
      } else if (wide) {
        const auto q = band_quad(a, b, sw / 2.0, ew / 2.0);
        if (in_quad(p, q, t)) return true;
        for (int k = 0; k < 4; ++k) {
          const Point2 s0 = q[k], s1 = q[(k + 1) % 4];
          if ((s1 - s0).length_squared() > 1e-20 && segment_hit_square(p, s0, s1, t)) return true;
        }
      } else if (segment_hit_square(p, a, b, t)) {
        return true;
      }
      continue;
    }
    if (!(a.distance(b) > 1e-10)) continue;
    const BulgeArc arc = bulge_arc(a, b, va.bulge);
    const double raw_steps = std::ceil(std::abs(arc.sweep) * arc.radius / t);
    const int k = std::isnan(raw_steps) ? 64 : static_cast<int>(std::clamp(raw_steps, 8.0, 64.0));
    Point2 q0 = a;
    for (int j = 1; j <= k; ++j) {
      const double ang = arc.start + j * arc.sweep / k;
      const Point2 q1{arc.center.x + arc.radius * std::cos(ang), arc.center.y + arc.radius * std::sin(ang)};
      if ((q1 - q0).length_squared() > 1e-10) {
        if (wide) {
          const double w0 = sw + (ew - sw) * (j - 1) / k, w1 = sw + (ew - sw) * j / k;
          if (in_quad(p, band_quad(q0, q1, w0 / 2.0, w1 / 2.0), t)) return true;
        } else if (segment_hit_square(p, q0, q1, t)) {
          return true;
        }
      }
      q0 = q1;
    }
  }
  return false;
}

std::vector<SnapPoint> Polyline::snap_points() const {
  std::vector<SnapPoint> out;
  const std::size_t n = vertices.size();
  if (n == 0) return out;
  for (const PolylineVertex& v : vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  for (std::size_t i = 0; i < segment_count(); ++i) {
    const auto [ia, ib] = segment(i);
    const Point2 m = (pos(vertices[ia]) + pos(vertices[ib])) * 0.5;
    out.push_back({SnapPointKind::Midpoint, m.x, m.y});
  }
  if (closed && n > 2) {
    double area2 = 0.0, cx = 0.0, cy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      const PolylineVertex& a = vertices[i];
      const PolylineVertex& b = vertices[(i + 1) % n];
      const double cross = a.x * b.y - b.x * a.y;
      area2 += cross;
      cx += (a.x + b.x) * cross;
      cy += (a.y + b.y) * cross;
    }
    const double area = area2 / 2.0;
    Point2 c;
    if (std::abs(area) > 1e-9) {
      c = {cx / (6.0 * area), cy / (6.0 * area)};
    } else {
      for (const PolylineVertex& v : vertices) c += pos(v);
      c = c / static_cast<double>(n);
    }
    out.push_back({SnapPointKind::GeometricCenter, c.x, c.y});
  }
  return out;
}

bool Polyline::move_grip(std::size_t index, Point2 to) {
  const std::size_t n = vertices.size();
  if (index < n) {
    vertices[index].x = to.x;
    vertices[index].y = to.y;
    return true;
  }
  if (index - n < segment_count()) {
    const auto [ia, ib] = segment(index - n);
    const Point2 e = to - (pos(vertices[ia]) + pos(vertices[ib])) * 0.5;
    for (std::size_t k : {ia, ib}) {
      vertices[k].x += e.x;
      vertices[k].y += e.y;
      if (ia == ib) break;
    }
    return true;
  }
  return false;
}

void Polyline::translate(double dx, double dy) {
  for (PolylineVertex& v : vertices) {
    v.x += dx;
    v.y += dy;
  }
}

void Polyline::rotate(Point2 base, double angle) {
  for (PolylineVertex& v : vertices) {
    const Point2 r = rotate_point(pos(v), base, angle);
    v.x = r.x;
    v.y = r.y;
  }
}

void Polyline::scale(Point2 base, double factor) {
  for (PolylineVertex& v : vertices) {
    const Point2 r = scale_point(pos(v), base, factor);
    v.x = r.x;
    v.y = r.y;
    v.start_width *= std::abs(factor);
    v.end_width *= std::abs(factor);
  }
}

void Polyline::mirror(Point2 p1, Point2 p2) {
  // A reflection reverses every arc's direction, also when the line is too short to move points.
  for (PolylineVertex& v : vertices) {
    const Point2 r = mirror_point(pos(v), p1, p2);
    v.x = r.x;
    v.y = r.y;
    v.bulge = -v.bulge;
  }
}

bool Polyline::crosses_window(Point2 min, Point2 max) const {
  if (!box_overlaps_window(bounds(), min, max)) return false;
  for (std::size_t i = 0; i < segment_count(); ++i) {
    const auto [ia, ib] = segment(i);
    const PolylineVertex& va = vertices[ia];
    const Point2 a = pos(va), b = pos(vertices[ib]);
    if (std::abs(va.bulge) < 1e-10) {
      if (segment_intersects_rect(a, b, min, max)) return true;
      continue;
    }
    const std::vector<Point2> pts = bulge_segment_points(a.x, a.y, b.x, b.y, va.bulge, kCrossingChords);
    if (pts.size() == 1 && segment_intersects_rect(pts[0], pts[0], min, max)) return true;
    for (std::size_t k = 1; k < pts.size(); ++k) {
      if (segment_intersects_rect(pts[k - 1], pts[k], min, max)) return true;
    }
  }
  return false;
}

bool Polyline::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
