#include <orvo/cad/hatch/loop_geometry.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::hatch {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

double normalize_degrees(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// Start and end angle (degrees, [0, 360)) in counter-clockwise running order: a clockwise arc is
// its mirror image, stored angles measured the other way round.
std::pair<double, double> ccw_angles(double start, double end, bool ccw) {
  if (ccw) return {normalize_degrees(start), normalize_degrees(end)};
  return {normalize_degrees(360.0 - end), normalize_degrees(360.0 - start)};
}

struct EllipseFrame {
  Point2 center, u;
  double major = 0.0, minor = 0.0;
  Point2 at(double t) const {
    const Point2 v{-u.y, u.x};
    return center + u * (std::cos(t) * major) + v * (std::sin(t) * minor);
  }
  double param(double degrees) const {
    const double a = degrees * kDeg;
    return std::atan2(major * std::sin(a), minor * std::cos(a));
  }
};

EllipseFrame frame_of(const entities::hatch_edge::EllipticArc& e) {
  const double m = e.major_axis.length();
  return {e.center, e.major_axis / m, m, m * e.ratio};
}

int segment_count(double sweep_radians, int lo, int hi) {
  const double n = std::ceil(sweep_radians / kDeg / 11.25);
  if (!(n >= lo)) return lo;  // also catches NaN
  return n > hi ? hi : static_cast<int>(n);
}

std::vector<Point2> sample_arc(const entities::hatch_edge::CircularArc& a) {
  const auto [s_deg, e_deg] = ccw_angles(a.start_angle, a.end_angle, a.counter_clockwise);
  const double s = s_deg * kDeg, e = e_deg * kDeg;
  double sweep = s <= e ? e - s : e - s + 2 * kPi;
  // Importers store a full circle as 0 to 360 degrees, which normalises to equal angles: a whole
  // turn is meant, not a point.
  if (sweep == 0.0) sweep = 2 * kPi;
  const int n = segment_count(sweep, 8, 32);
  std::vector<Point2> out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const double t = s + sweep * k / n;
    out.push_back(a.center + Point2{std::cos(t), std::sin(t)} * a.radius);
  }
  return out;
}

std::vector<Point2> sample_ellipse(const entities::hatch_edge::EllipticArc& e) {
  if (e.major_axis.length() < 1e-10) return {};
  const EllipseFrame f = frame_of(e);
  const auto [a0, a1] = ccw_angles(e.start_angle, e.end_angle, e.counter_clockwise);
  const double t0 = f.param(a0), t1 = f.param(a1);
  double sweep = t1 - t0;
  if (sweep <= 1e-12) sweep += 2 * kPi;
  const int n = segment_count(sweep, 16, 32);
  std::vector<Point2> out;
  out.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) out.push_back(f.at(t0 + sweep * k / n));
  return out;
}

std::vector<Point2> sample_spline(const entities::hatch_edge::Spline& s) {
  if (!s.fit_points.empty()) return s.fit_points;
  if (s.control_points.empty()) return {};
  const auto p = static_cast<std::size_t>(s.degree);
  const std::size_t m = s.knots.size();
  if (s.degree > 0 && m > 2 * p && m >= p + 1) {
    const double lo = s.knots[p], hi = s.knots[m - p - 1];
    if (hi - lo > 1e-10) {
      const std::size_t n = std::min<std::size_t>(std::max<std::size_t>(8 * s.control_points.size(), 32), 256);
      std::vector<Point2> out;
      out.reserve(n + 1);
      for (std::size_t k = 0; k <= n; ++k) {
        const double t = lo + (hi - lo) * static_cast<double>(k) / static_cast<double>(n);
        if (auto q = eval_bspline_point(static_cast<int>(p), s.knots, s.control_points, t)) out.push_back(*q);
      }
      if (!out.empty()) return out;
    }
  }
  return s.control_points;
}

bool near_both(Point2 a, Point2 b, double tol) { return std::abs(a.x - b.x) < tol && std::abs(a.y - b.y) < tol; }

}  // namespace

std::vector<Point2> bulge_arc_points(Point2 p0, Point2 p1, double bulge) {
  const double c = p0.distance(p1);
  if (std::abs(bulge) < 1e-10 || c < 1e-12) return {p0, p1};
  const double theta = 4.0 * std::atan(bulge);
  const double r = c / (2.0 * std::abs(std::sin(theta / 2.0)));
  const Point2 n = Point2{-(p1.y - p0.y), p1.x - p0.x} / c;
  const double side = bulge > 0 ? 1.0 : -1.0;
  const Point2 center = (p0 + p1) * 0.5 + n * (side * r * std::cos(theta / 2.0));
  const double a0 = std::atan2(p0.y - center.y, p0.x - center.x);
  const double a1 = std::atan2(p1.y - center.y, p1.x - center.x);
  double sweep = bulge > 0 ? a1 - a0 : a0 - a1;
  if (sweep < 0) sweep += 2 * kPi;
  std::vector<Point2> out;
  out.reserve(17);
  for (int k = 0; k <= 16; ++k) {
    const double a = bulge > 0 ? a0 + sweep * k / 16.0 : a0 - sweep * k / 16.0;
    out.push_back(center + Point2{std::cos(a), std::sin(a)} * r);
  }
  return out;
}

std::optional<Point2> eval_bspline_point(int degree, std::span<const double> knots, std::span<const Point2> control_points,
                                         double t) {
  if (degree < 0) return std::nullopt;
  const auto p = static_cast<std::size_t>(degree);
  const std::size_t m = knots.size(), n = control_points.size();
  if (m < p + n + 1 || p >= n) return std::nullopt;
  std::size_t b = p + 1;
  while (b < n && !(t + 1e-10 < knots[b])) ++b;
  const std::size_t k = b - 1;
  if (k < p) return std::nullopt;
  std::vector<Point2> d(p + 1);
  for (std::size_t i = 0; i <= p; ++i) {
    const std::size_t idx = k - p + i;
    if (idx >= n) return std::nullopt;
    d[i] = control_points[idx];
  }
  for (std::size_t r = 1; r <= p; ++r) {
    for (std::size_t j = p; j >= r; --j) {
      const std::size_t hi = k + j - r + 1, lo = k + j - p;
      if (hi >= m || lo >= m) return std::nullopt;
      const double den = knots[hi] - knots[lo];
      if (std::abs(den) >= 1e-14) {
        const double alpha = (t - knots[lo]) / den;
        d[j] = d[j] * alpha + d[j - 1] * (1.0 - alpha);
      }
    }
  }
  return d[p];
}

std::vector<Point2> edge_to_points(const HatchEdge& edge) {
  return std::visit(kit::overloaded{
                        [](const entities::hatch_edge::Line& l) { return std::vector<Point2>{l.start, l.end}; },
                        [](const entities::hatch_edge::CircularArc& a) { return sample_arc(a); },
                        [](const entities::hatch_edge::EllipticArc& e) { return sample_ellipse(e); },
                        [](const entities::hatch_edge::Spline& s) { return sample_spline(s); },
                    },
                    edge);
}

std::optional<std::pair<Point2, Point2>> edge_endpoints(const HatchEdge& edge) {
  using Ends = std::optional<std::pair<Point2, Point2>>;
  return std::visit(
      kit::overloaded{
          [](const entities::hatch_edge::Line& l) -> Ends { return std::pair{l.start, l.end}; },
          [](const entities::hatch_edge::CircularArc& a) -> Ends {
            if (a.radius < 1e-12) return std::nullopt;
            const auto [s, e] = ccw_angles(a.start_angle, a.end_angle, a.counter_clockwise);
            const auto at = [&](double deg) { return a.center + Point2{std::cos(deg * kDeg), std::sin(deg * kDeg)} * a.radius; };
            return std::pair{at(s), at(e)};
          },
          [](const entities::hatch_edge::EllipticArc& e) -> Ends {
            if (e.major_axis.length() < 1e-12) return std::nullopt;
            const EllipseFrame f = frame_of(e);
            const auto [a0, a1] = ccw_angles(e.start_angle, e.end_angle, e.counter_clockwise);
            return std::pair{f.at(f.param(a0)), f.at(f.param(a1))};
          },
          [](const entities::hatch_edge::Spline& s) -> Ends {
            const auto& pts = s.fit_points.empty() ? s.control_points : s.fit_points;
            if (pts.size() < 2) return std::nullopt;
            return std::pair{pts.front(), pts.back()};
          },
      },
      edge);
}

std::vector<ChainedEdge> chain_hatch_edges(std::span<const HatchEdge> edges) {
  if (edges.empty()) return {};
  if (edges.size() == 1) return {{&edges[0], false}};

  std::vector<std::optional<std::pair<Point2, Point2>>> ends;
  ends.reserve(edges.size());
  double lo_x = std::numeric_limits<double>::infinity(), lo_y = lo_x, hi_x = -lo_x, hi_y = -lo_x;
  bool any = false;
  for (const HatchEdge& e : edges) {
    ends.push_back(edge_endpoints(e));
    if (const auto& se = ends.back()) {
      any = true;
      for (const Point2 p : {se->first, se->second}) {
        lo_x = std::fmin(lo_x, p.x), hi_x = std::fmax(hi_x, p.x);
        lo_y = std::fmin(lo_y, p.y), hi_y = std::fmax(hi_y, p.y);
      }
    }
  }
  const double tol = any ? std::max(0.003 * std::max(hi_x - lo_x, hi_y - lo_y), 1e-6) : 1e-6;

  std::vector<ChainedEdge> out;
  if (!ends[0]) {
    for (const HatchEdge& e : edges) out.push_back({&e, false});
    return out;
  }
  std::vector<std::size_t> pool;
  for (std::size_t i = 1; i < edges.size(); ++i) pool.push_back(i);
  std::vector<ChainedEdge> front, back{{&edges[0], false}};  // front is kept reversed
  Point2 chain_start = ends[0]->first, chain_end = ends[0]->second;

  while (!pool.empty()) {
    double best = std::numeric_limits<double>::infinity();
    std::size_t best_pos = pool.size();
    int option = 0;
    for (std::size_t pos = 0; pos < pool.size(); ++pos) {
      const auto& se = ends[pool[pos]];
      if (!se) continue;
      const double d[4] = {se->first.distance(chain_end), se->second.distance(chain_end),
                           se->second.distance(chain_start), se->first.distance(chain_start)};
      for (int k = 0; k < 4; ++k) {
        if (d[k] < best) best = d[k], best_pos = pos, option = k;  // strictly: ties keep the earlier
      }
    }
    if (best_pos == pool.size()) {
      pool.clear();  // nothing left that can be placed
      break;
    }
    if (best > tol) break;
    const std::size_t i = pool[best_pos];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(best_pos));
    const auto& se = *ends[i];
    switch (option) {
      case 0: back.push_back({&edges[i], false}), chain_end = se.second; break;
      case 1: back.push_back({&edges[i], true}), chain_end = se.first; break;
      case 2: front.push_back({&edges[i], false}), chain_start = se.first; break;
      default: front.push_back({&edges[i], true}), chain_start = se.second; break;
    }
  }
  out.assign(front.rbegin(), front.rend());
  out.insert(out.end(), back.begin(), back.end());
  for (const std::size_t i : pool) out.push_back({&edges[i], false});
  return out;
}

std::vector<Point2> loop_to_points(const HatchLoop& loop) {
  std::vector<Point2> out;
  if (!loop.vertices.empty()) {
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const auto& v = loop.vertices[i];
      out.push_back({v.x, v.y});
      if (std::abs(v.bulge) <= 1e-10) continue;
      if (i + 1 == n && !loop.is_closed) continue;
      const auto& w = loop.vertices[(i + 1) % n];
      const auto arc = bulge_arc_points({v.x, v.y}, {w.x, w.y}, v.bulge);
      if (arc.size() >= 2) out.insert(out.end(), arc.begin() + 1, arc.end());
    }
  } else {
    for (const ChainedEdge& c : chain_hatch_edges(loop.edges)) {
      auto samples = edge_to_points(*c.edge);
      if (c.reversed) std::reverse(samples.begin(), samples.end());
      if (samples.empty()) continue;
      std::size_t first = 0;
      if (!out.empty() && near_both(samples.front(), out.back(), 1e-9)) first = 1;
      out.insert(out.end(), samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end());
    }
  }
  if (out.size() > 3 && near_both(out.back(), out.front(), 1e-6)) out.pop_back();
  return out;
}

}  // namespace orvo::cad::hatch
