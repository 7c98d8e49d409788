#include <orvo/cad/entities/block_primitive.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kRadToDeg = 180.0 / kPi;

bool near(Point2 a, Point2 b, double t) { return within_square(a, b, t); }

bool segment_near(Point2 q, Point2 a, Point2 b, double t) { return near(nearest_on_segment(q, a, b), q, t); }

// Point of the circle in the direction of q.
Point2 on_circle_toward(Point2 c, double r, Point2 q) {
  const Point2 d = q - c;
  const double len = d.length();
  return c + d * (r / len);
}

double orient(Point2 a, Point2 b, Point2 c) { return (b - a).cross(c - a); }

bool in_triangle(Point2 a, Point2 b, Point2 c, Point2 q) {
  const double o1 = orient(a, b, q), o2 = orient(b, c, q), o3 = orient(c, a, q);
  return (o1 >= -1e-6 && o2 >= -1e-6 && o3 >= -1e-6) || (o1 <= 1e-6 && o2 <= 1e-6 && o3 <= 1e-6);
}

// Intersection of the lines p + s*u and r + w*v; none when parallel.
std::optional<Point2> line_meet(Point2 p, Point2 u, Point2 r, Point2 v) {
  const double den = u.cross(v);
  if (std::abs(den) < 1e-300) return std::nullopt;
  const double s = (r - p).cross(v) / den;
  return p + u * s;
}

bool join_hit(Point2 u, Point2 prev, Point2 next, double ha, double hb, Point2 q) {
  if (ha < 1e-10 && hb < 1e-10) return false;
  const Point2 in = u - prev, out = next - u;
  const double la = in.length(), lb = out.length();
  if (la < 1e-10 || lb < 1e-10) return false;
  const Point2 a = in / la, b = out / lb;
  const Point2 na{-a.y, a.x}, nb{-b.y, b.x};
  const std::array<Point2, 2> side_a{u + na * ha, u - na * ha};
  const std::array<Point2, 2> side_b{u + nb * hb, u - nb * hb};
  const bool parallel = std::abs(a.cross(b)) <= 1e-10;
  for (const Point2& pa : side_a) {
    for (const Point2& pb : side_b) {
      if (parallel) {
        if (in_triangle(u, pa, pb, q)) return true;
        continue;
      }
      const auto m = line_meet(pa, a, pb, b);
      if (!m) continue;
      if (m->distance(u) < 4.0 * std::max(ha, hb) && in_triangle(pa, *m, pb, q)) return true;
      if (in_triangle(u, *m, pa, q) || in_triangle(u, *m, pb, q)) return true;
    }
  }
  return false;
}

bool wide_segment_hit(const PrimitiveVertex& s, const PrimitiveVertex& e, Point2 q, double t) {
  const double w0 = s.start_width, w1 = s.end_width;
  const Point2 d = e.point - s.point;
  const double len2 = d.length_squared();
  if (w0 <= 1e-10 && w1 <= 1e-10 && len2 >= 1e-20) return segment_near(q, s.point, e.point, t);
  if (len2 < 1e-20) return near(s.point, q, std::max({t, std::max(w0, w1) / 2.0, 0.0}));
  const double len = std::sqrt(len2);
  const Point2 n{-d.y / len, d.x / len};
  const std::array<Point2, 4> quad{s.point + n * (w0 / 2), e.point + n * (w1 / 2), e.point - n * (w1 / 2),
                                   s.point - n * (w0 / 2)};
  if (point_in_polygon(quad, q)) return true;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point2 a = quad[i], b = quad[(i + 1) % 4];
    if ((b - a).length_squared() < 1e-20) continue;
    if (segment_near(q, a, b, t)) return true;
  }
  return false;
}

bool polyline_hit(const prim::Polyline& pl, Point2 q, double t) {
  const auto& v = pl.vertices;
  if (v.empty()) return false;
  if (v.size() == 1) {
    return near(v[0].point, q, std::max({t, std::max(v[0].start_width, v[0].end_width) / 2.0, 0.0}));
  }
  const std::size_t n = v.size();
  // Joins: every vertex of a closed polyline, the inner ones of an open polyline.
  for (std::size_t i = 0; i < n; ++i) {
    if (!pl.closed && (i == 0 || i + 1 == n)) continue;
    const PrimitiveVertex& prev = v[(i + n - 1) % n];
    const PrimitiveVertex& next = v[(i + 1) % n];
    if (join_hit(v[i].point, prev.point, next.point, prev.end_width / 2.0, v[i].start_width / 2.0, q)) return true;
  }
  const std::size_t segments = pl.closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    if (wide_segment_hit(v[i], v[(i + 1) % n], q, t)) return true;
  }
  return false;
}

std::vector<Point2> quad_outline(const prim::Quad& quad) {
  const auto& c = quad.corners;
  if (std::abs(c[2].x - c[3].x) <= 1e-10 && std::abs(c[2].y - c[3].y) <= 1e-10) return {c[0], c[1], c[2]};
  return {c[0], c[1], c[3], c[2]};
}

bool ring_hit(const std::vector<Point2>& ring, Point2 q, double t) {
  if (point_in_polygon(ring, q)) return true;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (segment_near(q, ring[i], ring[(i + 1) % ring.size()], t)) return true;
  }
  return false;
}

double to_degrees_360(double radians) {
  double d = std::fmod(radians * kRadToDeg, 360.0);
  if (d < 0) d += 360.0;
  return d;
}

bool arc_hit(const prim::Arc& a, Point2 q, double t) {
  if (q == a.center) return t >= a.radius;
  const double s = to_degrees_360(a.start_angle), e = to_degrees_360(a.end_angle);
  const double at = to_degrees_360(std::atan2(q.y - a.center.y, q.x - a.center.x));
  bool in_sweep;
  if (std::abs(e - s) < 0.001) {
    in_sweep = true;
  } else if (e >= s) {
    in_sweep = at >= s - 1.0 && at <= e + 1.0;
  } else {
    in_sweep = at >= s - 1.0 || at <= e + 1.0;
  }
  if (in_sweep) return near(on_circle_toward(a.center, a.radius, q), q, t);
  const Point2 ps = a.center + Point2{std::cos(a.start_angle), std::sin(a.start_angle)} * a.radius;
  const Point2 pe = a.center + Point2{std::cos(a.end_angle), std::sin(a.end_angle)} * a.radius;
  return near(ps, q, t) || near(pe, q, t);
}

bool hatch_hit(const prim::HatchFill& h, Point2 q, double t) {
  bool inside = false;
  for (const auto& loop : h.loops) {
    if (loop.size() >= 3 && point_in_polygon(loop, q)) {
      inside = true;
      break;
    }
  }
  if (!inside) return false;
  if (h.filled) return true;
  return pattern_lines_hit(h.pattern_lines, h.double_lines, q, t);
}

bool chords_cross(Point2 c, double r, double start, double sweep, Point2 min, Point2 max) {
  constexpr int kChords = 32;
  Point2 prev = c + Point2{std::cos(start), std::sin(start)} * r;
  for (int i = 1; i <= kChords; ++i) {
    const double a = start + sweep * i / kChords;
    const Point2 p = c + Point2{std::cos(a), std::sin(a)} * r;
    if (segment_intersects_rect(prev, p, min, max)) return true;
    prev = p;
  }
  return false;
}

bool ring_edges_cross(const std::vector<Point2>& ring, Point2 min, Point2 max) {
  for (std::size_t i = 0; i < ring.size(); ++i) {
    if (segment_intersects_rect(ring[i], ring[(i + 1) % ring.size()], min, max)) return true;
  }
  return false;
}

}  // namespace

bool point_in_polygon(std::span<const Point2> polygon, Point2 q) {
  bool inside = false;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    const Point2 a = polygon[i], b = polygon[j];
    if ((a.y > q.y) != (b.y > q.y)) {
      const double x = a.x + (q.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > q.x) inside = !inside;
    }
  }
  return inside;
}

bool primitive_hit(const BlockPrimitive& p, Point2 q, double t) {
  return std::visit(
      kit::overloaded{
          [&](const prim::Segment& s) { return segment_near(q, s.start, s.end, t); },
          [&](const prim::Circle& c) {
            if (q == c.center) return t >= c.radius;
            return near(on_circle_toward(c.center, c.radius, q), q, t);
          },
          [&](const prim::Arc& a) { return arc_hit(a, q, t); },
          [&](const prim::Polyline& pl) { return polyline_hit(pl, q, t); },
          [&](const prim::Quad& quad) { return ring_hit(quad_outline(quad), q, t); },
          [&](const prim::TextBox& b) {
            return std::abs(q.x - b.center.x) <= b.width / 2 + t && std::abs(q.y - b.center.y) <= b.height / 2 + t;
          },
          [&](const prim::HatchFill& h) { return hatch_hit(h, q, t); },
      },
      p);
}

bool primitive_crosses_window(const BlockPrimitive& p, Point2 min, Point2 max) {
  return std::visit(
      kit::overloaded{
          [&](const prim::Segment& s) { return segment_intersects_rect(s.start, s.end, min, max); },
          [&](const prim::Circle& c) { return chords_cross(c.center, c.radius, 0.0, kTwoPi, min, max); },
          [&](const prim::Arc& a) {
            double sweep = a.end_angle - a.start_angle;
            while (sweep <= 0) sweep += kTwoPi;
            return chords_cross(a.center, a.radius, a.start_angle, sweep, min, max);
          },
          [&](const prim::Polyline& pl) {
            const auto& v = pl.vertices;
            if (v.size() == 1) {
              const Point2 q = v[0].point;
              return q.x >= min.x && q.x <= max.x && q.y >= min.y && q.y <= max.y;
            }
            for (std::size_t i = 0; i + 1 < v.size(); ++i) {
              if (segment_intersects_rect(v[i].point, v[i + 1].point, min, max)) return true;
            }
            return pl.closed && v.size() > 2 && segment_intersects_rect(v.back().point, v.front().point, min, max);
          },
          [&](const prim::Quad& quad) {
            const auto ring = quad_outline(quad);
            return ring_edges_cross(ring, min, max) || point_in_polygon(ring, min);
          },
          [&](const prim::TextBox& b) {
            const Bounds2D box{{b.center.x - b.width / 2, b.center.y - b.height / 2},
                               {b.center.x + b.width / 2, b.center.y + b.height / 2}};
            return box_overlaps_window(box, min, max);
          },
          [&](const prim::HatchFill& h) {
            for (const auto& loop : h.loops) {
              if (ring_edges_cross(loop, min, max)) return true;
            }
            return false;
          },
      },
      p);
}

bool block_primitives_cross_window(std::span<const BlockPrimitive> prims, Point2 min, Point2 max) {
  return std::any_of(prims.begin(), prims.end(),
                     [&](const BlockPrimitive& p) { return primitive_crosses_window(p, min, max); });
}

void add_primitive_bounds(Bounds2D& b, const BlockPrimitive& p) {
  std::visit(kit::overloaded{
                 [&](const prim::Segment& s) { b.add(s.start); b.add(s.end); },
                 [&](const prim::Circle& c) {
                   b.add(c.center - Point2{c.radius, c.radius});
                   b.add(c.center + Point2{c.radius, c.radius});
                 },
                 [&](const prim::Arc& a) {
                   b.add(a.center - Point2{a.radius, a.radius});
                   b.add(a.center + Point2{a.radius, a.radius});
                 },
                 [&](const prim::Polyline& pl) {
                   for (const auto& v : pl.vertices) {
                     const double h = std::max(v.start_width, v.end_width) / 2;
                     b.add(v.point - Point2{h, h});
                     b.add(v.point + Point2{h, h});
                   }
                 },
                 [&](const prim::Quad& quad) { for (const Point2& c : quad.corners) b.add(c); },
                 [&](const prim::TextBox& t) {
                   b.add(t.center - Point2{t.width / 2, t.height / 2});
                   b.add(t.center + Point2{t.width / 2, t.height / 2});
                 },
                 [&](const prim::HatchFill& h) {
                   for (const auto& loop : h.loops) for (const Point2& c : loop) b.add(c);
                 },
             },
             p);
}

}  // namespace orvo::cad::entities
