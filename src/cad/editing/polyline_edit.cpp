#include <orvo/cad/editing/polyline_edit.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::editing {

namespace {

using entities::Point2;
using entities::PolylineVertex;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

Point2 pos(const PolylineVertex& v) { return {v.x, v.y}; }

PolylineVertex at(Point2 p, double bulge = 0.0) { return {p.x, p.y, bulge, 0.0, 0.0}; }

double direction(Point2 d) { return std::atan2(d.y, d.x); }

// The segment that starts at `from` now carries `source`'s segment data (bulge and widths).
void take_segment(PolylineVertex& from, const PolylineVertex& source) {
  from.bulge = source.bulge;
  from.start_width = source.start_width;
  from.end_width = source.end_width;
}

// One corner-cutting pass.
PolylineVertices chaikin_pass(const PolylineVertices& v, bool closed) {
  const std::size_t n = v.size();
  PolylineVertices out;
  out.reserve(2 * n);
  auto cut = [&](const PolylineVertex& a, const PolylineVertex& b) {
    const Point2 pa = pos(a), pb = pos(b);
    PolylineVertex q = at(pa * 0.75 + pb * 0.25);
    q.start_width = a.start_width;
    q.end_width = a.end_width;
    PolylineVertex r = at(pa * 0.25 + pb * 0.75);
    r.start_width = b.start_width;
    r.end_width = b.end_width;
    out.push_back(q);
    out.push_back(r);
  };
  if (closed) {
    for (std::size_t k = 0; k < n; ++k) cut(v[k], v[(k + 1) % n]);
    return out;
  }
  PolylineVertex first = v.front();
  first.bulge = 0.0;
  out.push_back(first);
  for (std::size_t k = 1; k < n; ++k) cut(v[k - 1], v[k]);
  PolylineVertex last = v.back();
  last.bulge = 0.0;
  out.push_back(last);
  return out;
}

struct Foot {
  Point2 point;
  double t = 0.0;  // fraction along the segment (of the sweep for an arc)
  double distance = 0.0;
};

Foot foot_on_chord(Point2 a, Point2 b, Point2 p) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-12) return {a, 0.0, p.distance(a)};
  const double t = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  const Point2 f = a + d * t;
  return {f, t, p.distance(f)};
}

Foot foot_on_arc(Point2 a, Point2 b, double bulge, Point2 p) {
  const entities::BulgeArc arc = entities::bulge_arc(a, b, bulge);
  const double sweep = std::abs(arc.sweep);
  const Point2 rel = p - arc.center;
  if (rel.length_squared() > 0.0) {
    double off = direction(rel) - arc.start;
    if (arc.sweep < 0) off = -off;
    off = std::fmod(off, kTwoPi);
    if (off < 0) off += kTwoPi;
    if (off <= sweep) {
      const double ang = arc.start + (arc.sweep < 0 ? -off : off);
      const Point2 f = arc.center + Point2{std::cos(ang), std::sin(ang)} * arc.radius;
      return {f, off / sweep, p.distance(f)};
    }
  }
  const double da = p.distance(a), db = p.distance(b);
  return da <= db ? Foot{a, 0.0, da} : Foot{b, 1.0, db};
}

}  // namespace

PolylineVertices reverse_polyline_vertices(std::span<const PolylineVertex> v, bool closed) {
  const std::size_t n = v.size();
  PolylineVertices out(v.rbegin(), v.rend());
  if (n <= 1) return out;
  for (std::size_t j = 0; j + 1 < n; ++j) out[j].bulge = -v[n - 2 - j].bulge;
  out[n - 1].bulge = closed ? -v[n - 1].bulge : 0.0;
  return out;
}

PolylineVertices line_polyline_vertices(Point2 start, Point2 end) { return {at(start), at(end)}; }

PolylineVertices arc_polyline_vertices(Point2 center, double radius, double start_angle, double end_angle) {
  double sweep = end_angle - start_angle;
  if (sweep < 0) sweep += kTwoPi;
  sweep = std::min(sweep, kTwoPi);
  const Point2 p0 = center + Point2{std::cos(start_angle), std::sin(start_angle)} * radius;
  const Point2 p1 = center + Point2{std::cos(end_angle), std::sin(end_angle)} * radius;
  return {at(p0, std::tan(sweep / 4.0)), at(p1)};
}

void fit_polyline_bulges(PolylineVertices& v, bool closed) {
  const std::size_t n = v.size();
  if (n < 2) return;
  std::vector<Point2> p;
  p.reserve(n);
  for (const auto& x : v) p.push_back(pos(x));
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const std::size_t j = (i + 1) % n;
    if (p[j].distance(p[i]) < 1e-10) {
      v[i].bulge = 0.0;
      continue;
    }
    const Point2 prev = i > 0 ? p[i - 1] : (closed ? p[n - 1] : p[0]);
    const Point2 next = j + 1 < n ? p[j + 1] : (closed ? p[0] : p[j]);
    const double alpha = direction(p[j] - prev);
    const double beta = direction(next - p[i]);
    double theta = std::fmod(beta - alpha + kPi, kTwoPi);
    if (theta < 0) theta += kTwoPi;
    theta -= kPi;
    v[i].bulge = std::tan(std::clamp(theta / 4.0, -kPi / 4.0, kPi / 4.0));
  }
  if (!closed) v[n - 1].bulge = 0.0;
}

PolylineVertices spline_polyline_vertices(std::span<const PolylineVertex> v, bool closed) {
  PolylineVertices out(v.begin(), v.end());
  if (out.empty()) return out;
  for (int pass = 0; pass < 3; ++pass) out = chaikin_pass(out, closed);
  return out;
}

void taper_polyline_widths(PolylineVertices& v) {
  const std::size_t n = v.size();
  if (n < 2) return;
  double d = v.front().start_width;
  if (!(d >= 1.0)) d = 1.0;  // also a NaN
  for (std::size_t i = 0; i < n; ++i) {
    const double w = (1.0 - static_cast<double>(i) / static_cast<double>(n - 1)) * d;
    v[i].start_width = w;
    v[i].end_width = w;
  }
}

JoinResult join_polyline_vertices(std::span<const PolylineVertex> target, std::span<const PolylineVertices> candidates) {
  JoinResult r;
  r.chain.assign(target.begin(), target.end());
  PolylineVertices& w = r.chain;
  auto meets = [](const PolylineVertex& a, const PolylineVertex& b) { return pos(a).distance(pos(b)) < kJoinTolerance; };
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const PolylineVertices& c = candidates[k];
    if (c.empty() || w.empty()) continue;
    const std::size_t m = c.size();
    // A piece taken backwards is reversed first, so its arcs keep their bend.
    if (meets(w.back(), c.front())) {
      take_segment(w.back(), c.front());
      w.insert(w.end(), c.begin() + 1, c.end());
    } else if (meets(w.back(), c.back())) {
      const PolylineVertices rc = reverse_polyline_vertices(c, false);
      take_segment(w.back(), rc.front());
      w.insert(w.end(), rc.begin() + 1, rc.end());
    } else if (meets(w.front(), c.back())) {
      w.insert(w.begin(), c.begin(), c.begin() + static_cast<std::ptrdiff_t>(m - 1));
    } else if (meets(w.front(), c.front())) {
      const PolylineVertices rc = reverse_polyline_vertices(c, false);
      w.insert(w.begin(), rc.begin(), rc.begin() + static_cast<std::ptrdiff_t>(m - 1));
    } else {
      continue;
    }
    r.joined.push_back(k);
  }
  return r;
}

bool insert_polyline_vertex(PolylineVertices& v, bool closed, Point2 pick) {
  const std::size_t n = v.size();
  if (n < 2) return false;
  const std::size_t segments = closed ? n : n - 1;
  std::size_t best = 0;
  Foot best_foot{{}, 0.0, std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i < segments; ++i) {
    const Point2 a = pos(v[i]), b = pos(v[(i + 1) % n]);
    const bool arc = std::abs(v[i].bulge) > 1e-10 && a.distance(b) > 1e-10;
    const Foot f = arc ? foot_on_arc(a, b, v[i].bulge, pick) : foot_on_chord(a, b, pick);
    if (f.distance < best_foot.distance) {
      best = i;
      best_foot = f;
    }
  }
  PolylineVertex& s = v[best];
  const double sweep = 4.0 * std::atan(s.bulge);
  const double t = best_foot.t;
  // The widths run on linearly through the new vertex, so a tapered segment keeps its outline.
  const double mid_width = s.start_width + (s.end_width - s.start_width) * t;
  PolylineVertex nv = at(best_foot.point, std::tan(sweep * (1.0 - t) / 4.0));
  nv.start_width = mid_width;
  nv.end_width = s.end_width;
  s.bulge = std::tan(sweep * t / 4.0);
  s.end_width = mid_width;
  v.insert(v.begin() + static_cast<std::ptrdiff_t>(best + 1), nv);
  return true;
}

std::optional<std::size_t> delete_polyline_vertex(PolylineVertices& v, Point2 pick) {
  if (v.size() <= 2) return std::nullopt;
  std::size_t best = 0;
  double best_d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double d = pick.distance(pos(v[i]));
    if (d < best_d) {
      best = i;
      best_d = d;
    }
  }
  v.erase(v.begin() + static_cast<std::ptrdiff_t>(best));
  return best;
}

}  // namespace orvo::cad::editing
