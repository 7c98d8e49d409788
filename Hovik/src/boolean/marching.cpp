// Dispatch over surface kinds and the generic marching procedure (grid scan, deduplication,
// two-way tracing, fitting).
#include <hovik/boolean/marching.hpp>
#include <hovik/tolerance.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace hovik::boolean {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
using geom::Surface;
using geom::SurfaceKind;

struct ParamBox {
  double u0, u1, v0, v1;
};

enum class Grid : std::uint8_t { TwoLevel, SingleLevel };

struct MarchPair {
  const Surface& first;   // sampled
  const Surface& second;  // implicit
  ParamBox box;
  Grid grid = Grid::TwoLevel;
};

// The sampled surface's point function: the closed forms of the surface, except that a cone uses
// the absolute radius, so heights beyond the apex give the other nappe at the same angle.
Point3 sampled_point(const Surface& s, double u, double v) {
  if (const auto* c = std::get_if<geom::Cone>(&s.kind)) {
    const double r = std::abs(c->radius + v * std::tan(c->half_angle));
    return c->frame.origin + (c->frame.x * std::cos(u) + c->frame.y * std::sin(u)) * r + c->frame.z * v;
  }
  return s.evaluate(u, v).point;
}

struct Candidates {
  std::vector<Point3> points;
};

double grid_value(const MarchPair& pair, double u, double v) {
  return implicit_value(pair.second, sampled_point(pair.first, u, v));
}

// Searches the four edges of one cell (corners k0..k3 cyclic, values f) for sign changes by
// bisection, refines each crossing onto both surfaces and keeps the ones that converge.
void search_cell(const MarchPair& pair, const std::array<kit::Vec2, 4>& k, const std::array<double, 4>& f, int bisections,
                 unsigned iterations, double tol, Candidates& out) {
  for (int m = 0; m < 4; ++m) {
    const int m1 = (m + 1) % 4;
    if (!(f[m] * f[m1] < 0.0)) continue;
    double lo = 0.0, hi = 1.0;
    for (int step = 0; step < bisections; ++step) {
      const double mid = (lo + hi) / 2;
      const kit::Vec2 uv = k[m] + (k[m1] - k[m]) * mid;
      if (grid_value(pair, uv.x, uv.y) * f[m] < 0.0) {
        hi = mid;
      } else {
        lo = mid;
      }
    }
    const kit::Vec2 uv = k[m] + (k[m1] - k[m]) * ((lo + hi) / 2);
    Point3 p = sampled_point(pair.first, uv.x, uv.y);
    if (refine_seed(pair.first, pair.second, p, 100 * tol, iterations)) out.points.push_back(p);
  }
}

std::optional<Candidates> scan_two_level(const MarchPair& pair, double tol) {
  const ParamBox& b = pair.box;
  double f[9][9];
  bool any_pos = false, any_neg = false;
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      f[i][j] = grid_value(pair, b.u0 + i * (b.u1 - b.u0) / 8, b.v0 + j * (b.v1 - b.v0) / 8);
      // A zero counts for both signs.
      if (!(f[i][j] >= 0)) any_neg = true;
      if (!(f[i][j] <= 0)) any_pos = true;
    }
  }
  if (!any_pos || !any_neg) return std::nullopt;
  Candidates out;
  const double du = (b.u1 - b.u0) / 8, dv = (b.v1 - b.v0) / 8;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double c = f[i][j];
      if (c * f[i + 1][j] > 0 && c * f[i][j + 1] > 0 && c * f[i + 1][j + 1] > 0) continue;
      const double cu = b.u0 + i * du, cv = b.v0 + j * dv;
      double g[5][5];
      for (int a = 0; a <= 4; ++a) {
        for (int e = 0; e <= 4; ++e) g[a][e] = grid_value(pair, cu + a * du / 4, cv + e * dv / 4);
      }
      for (int a = 0; a < 4; ++a) {
        for (int e = 0; e < 4; ++e) {
          const double ua = cu + a * du / 4, ub = cu + (a + 1) * du / 4;
          const double va = cv + e * dv / 4, vb = cv + (e + 1) * dv / 4;
          search_cell(pair, {kit::Vec2{ua, va}, {ub, va}, {ub, vb}, {ua, vb}},
                      {g[a][e], g[a + 1][e], g[a + 1][e + 1], g[a][e + 1]}, 16, 10, tol, out);
        }
      }
    }
  }
  return out;
}

Candidates scan_single_level(const MarchPair& pair, double tol) {
  const ParamBox& b = pair.box;
  Candidates out;
  constexpr int kU = 64, kV = 16;
  const double du = (b.u1 - b.u0) / kU, dv = (b.v1 - b.v0) / kV;
  for (int i = 0; i < kU; ++i) {
    for (int j = 0; j < kV; ++j) {
      const double ua = b.u0 + i * du, ub = ua + du, va = b.v0 + j * dv, vb = va + dv;
      const std::array<kit::Vec2, 4> k{kit::Vec2{ua, va}, {ub, va}, {ub, vb}, {ua, vb}};
      std::array<double, 4> f{};
      for (int m = 0; m < 4; ++m) f[m] = grid_value(pair, k[m].x, k[m].y);
      search_cell(pair, k, f, 20, 20, tol, out);
    }
  }
  return out;
}

double segment_distance(Point3 s, Point3 a, Point3 b) {
  const Point3 ab = b - a;
  const double t = std::clamp((s - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
  return s.distance(a + ab * t);
}

bool covered(Point3 s, const std::vector<MarchTrace>& traces, const std::vector<Point3>& starts, double tol) {
  for (const MarchTrace& t : traces) {
    if (t.points.size() < 2) continue;
    for (std::size_t i = 0; i + 1 < t.points.size(); ++i) {
      const Point3 a = t.points[i], b = t.points[i + 1];
      if ((b - a).length_squared() < 1e-24) {
        if (s.distance(a) < 20 * tol) return true;
      } else if (segment_distance(s, a, b) < std::max(a.distance(b), 20 * tol)) {
        return true;
      }
    }
  }
  for (const Point3& p : starts) {
    if (s.distance(p) < 20 * tol) return true;
  }
  return false;
}

std::optional<MarchTrace> trace_seed(const MarchPair& pair, Point3 s, double tol) {
  Point3 t = implicit_normal(pair.first, s).cross(implicit_normal(pair.second, s));
  const double len = t.length();
  if (!(len >= 1e-15)) return std::nullopt;
  t = t / len;
  MarchTrace fwd = march_one_direction(pair.first, pair.second, s, t, tol, 20 * tol);
  if (fwd.closed && !fwd.points.empty()) return fwd;
  MarchTrace bwd = march_one_direction(pair.first, pair.second, s, -t, tol, 20 * tol);
  MarchTrace joined;
  for (std::size_t i = bwd.points.size(); i-- > 0;) {
    joined.points.push_back(bwd.points[i]);
    joined.tangents.push_back(i < bwd.tangents.size() ? -bwd.tangents[i] : -t);
  }
  joined.points.insert(joined.points.end(), fwd.points.begin(), fwd.points.end());
  for (std::size_t i = 0; i < fwd.points.size(); ++i) joined.tangents.push_back(i < fwd.tangents.size() ? fwd.tangents[i] : t);
  if (joined.points.size() < 4) return std::nullopt;
  return joined;
}

std::vector<geom::Curve> march_pair(const MarchPair& pair, double tol) {
  Candidates cands;
  if (pair.grid == Grid::SingleLevel) {
    cands = scan_single_level(pair, tol);
  } else {
    auto scanned = scan_two_level(pair, tol);
    if (!scanned) return {};
    cands = std::move(*scanned);
  }
  std::vector<Point3> seeds;
  for (const Point3& c : cands.points) {
    const bool near = std::any_of(seeds.begin(), seeds.end(), [&](Point3 s) { return s.distance(c) < 10 * tol; });
    if (!near) seeds.push_back(c);
  }
  std::vector<MarchTrace> traces;
  std::vector<Point3> starts;
  for (const Point3& seed : seeds) {
    Point3 s = seed;
    if (covered(s, traces, starts, tol)) continue;
    if (!refine_seed(pair.first, pair.second, s, tol, 30)) continue;
    // A seed's runs cannot fail other than by giving no usable trace: march_one_direction contains
    // its own failures (empty trace), and nothing here throws (running out of memory ends the
    // process, as everywhere).
    std::optional<MarchTrace> trace = trace_seed(pair, s, tol);
    if (!trace) continue;
    starts.push_back(trace->points.front());
    traces.push_back(std::move(*trace));
  }
  std::vector<geom::Curve> out;
  for (const MarchTrace& t : traces) out.push_back(fit_traced_curve(t, tol));
  return out;
}

// Distance between two axis lines (point, direction), or from o2 to the first axis when parallel.
double axis_distance(Point3 o1, Point3 z1, Point3 o2, Point3 z2) {
  const Point3 w = z1.cross(z2);
  const Point3 d = o2 - o1;
  if (w.length() > kZeroLength) return std::abs(d.dot(w)) / w.length();
  return (d - z1 * d.dot(z1)).length();
}

double cone_height(const geom::Cone& c) { return 3 * c.radius / std::max(std::abs(std::tan(c.half_angle)), 0.1) + 3; }

constexpr ParamBox kFullTurnTube{0, kTwoPi, 0, kTwoPi};
constexpr ParamBox kSphereBox{0, kTwoPi, -std::numbers::pi / 2, std::numbers::pi / 2};

ParamBox bspline_box(const geom::BSplineSurface& b) {
  const auto [u0, u1] = b.range_u();
  const auto [v0, v1] = b.range_v();
  return {u0, u1, v0, v1};
}

// The canonical order of a mixed pair: true when (a, b) must be swapped.
int rank(SurfaceKind k) {
  // B-spline first, then torus, sphere, cone, cylinder, plane.
  switch (k) {
    case SurfaceKind::BSpline: return 0;
    case SurfaceKind::Torus: return 1;
    case SurfaceKind::Sphere: return 2;
    case SurfaceKind::Cone: return 3;
    case SurfaceKind::Cylinder: return 4;
    case SurfaceKind::Plane: return 5;
  }
  return 5;
}

std::vector<geom::Curve> dispatch(const Surface& first, const Surface& second, double tol, double angle_tol) {
  const SurfaceKind k1 = first.kind_index(), k2 = second.kind_index();
  using SK = SurfaceKind;
  if (k1 == SK::BSpline) {
    return march_pair({first, second, bspline_box(std::get<geom::BSplineSurface>(first.kind))}, tol);
  }
  if (k1 == SK::Torus) {
    const auto& t = std::get<geom::Torus>(first.kind);
    switch (k2) {
      case SK::Plane: return {};
      case SK::Cylinder: {
        const auto& c = std::get<geom::Cylinder>(second.kind);
        if (t.frame.origin.distance(c.frame.origin) > 2 * (t.major_radius + t.minor_radius + c.radius + tol)) return {};
        return march_pair({first, second, kFullTurnTube}, tol);
      }
      case SK::Cone: return march_pair({first, second, kFullTurnTube}, tol);
      case SK::Sphere: {
        const auto& s = std::get<geom::Sphere>(second.kind);
        if (t.frame.origin.distance(s.frame.origin) > tol + t.major_radius + t.minor_radius + s.radius) return {};
        return march_pair({first, second, kFullTurnTube}, tol);
      }
      case SK::Torus: {
        const auto& t2 = std::get<geom::Torus>(second.kind);
        if (t.frame.origin.distance(t2.frame.origin) >
            tol + t.major_radius + t.minor_radius + t2.major_radius + t2.minor_radius) {
          return {};
        }
        return march_pair({first, second, kFullTurnTube}, tol);
      }
      case SK::BSpline: return {};  // not canonical; swapped before
    }
  }
  if (k1 == SK::Sphere) {
    const auto& s = std::get<geom::Sphere>(first.kind);
    switch (k2) {
      case SK::Plane: return detail::sphere_plane(s, std::get<geom::Plane>(second.kind), tol);
      case SK::Sphere: return detail::sphere_sphere(s, std::get<geom::Sphere>(second.kind), tol);
      case SK::Cylinder: {
        const auto& c = std::get<geom::Cylinder>(second.kind);
        const Point3 d = s.frame.origin - c.frame.origin;
        if ((d - c.frame.z * d.dot(c.frame.z)).length() > s.radius + c.radius + tol) return {};
        return march_pair({first, second, kSphereBox}, tol);
      }
      case SK::Cone: {
        const auto& c = std::get<geom::Cone>(second.kind);
        const Point3 d = s.frame.origin - c.frame.origin;
        const double h = d.dot(c.frame.z);
        const double rho = std::hypot(d.dot(c.frame.x), d.dot(c.frame.y));
        if (rho > std::abs(c.radius + h * std::tan(c.half_angle)) + s.radius + c.radius + tol) return {};
        return march_pair({first, second, kSphereBox}, tol);
      }
      default: return {};
    }
  }
  if (k1 == SK::Cone) {
    const auto& c = std::get<geom::Cone>(first.kind);
    const double H = cone_height(c);
    switch (k2) {
      case SK::Plane: return detail::cone_plane(c, std::get<geom::Plane>(second.kind), tol, angle_tol);
      case SK::Cylinder: {
        const auto& cy = std::get<geom::Cylinder>(second.kind);
        if (c.frame.z.cross(cy.frame.z).length() > kZeroLength &&
            axis_distance(c.frame.origin, c.frame.z, cy.frame.origin, cy.frame.z) > c.radius + cy.radius + tol) {
          return {};
        }
        return march_pair({first, second, {0, kTwoPi, -H, H}}, tol);
      }
      case SK::Cone: return march_pair({first, second, {0, kTwoPi, -H, H}}, tol);
      default: return {};
    }
  }
  if (k1 == SK::Cylinder) {
    const auto& c1 = std::get<geom::Cylinder>(first.kind);
    switch (k2) {
      case SK::Plane: return detail::cylinder_plane(c1, std::get<geom::Plane>(second.kind), tol, angle_tol);
      case SK::Cylinder: {
        const auto& c2 = std::get<geom::Cylinder>(second.kind);
        if (std::abs(c1.frame.z.dot(c2.frame.z)) >= 1 - angle_tol) return detail::parallel_cylinders(c1, c2, tol);
        if (axis_distance(c1.frame.origin, c1.frame.z, c2.frame.origin, c2.frame.z) > c1.radius + c2.radius + tol) {
          return {};
        }
        const double c = c1.frame.z.dot(c2.frame.origin - c1.frame.origin);
        const double span = 3 * (c1.radius + c2.radius);
        return march_pair({first, second, {0, kTwoPi, c - span, c + span}, Grid::SingleLevel}, tol);
      }
      default: return {};
    }
  }
  return {};  // plane x plane
}

}  // namespace

std::vector<geom::Curve> march_intersection(const geom::Surface& a, const geom::Surface& b, double tol,
                                            double angle_tol) {
  // Mixed pairs run in one canonical order whatever the argument order; equal kinds keep theirs.
  if (rank(b.kind_index()) < rank(a.kind_index())) return dispatch(b, a, tol, angle_tol);
  return dispatch(a, b, tol, angle_tol);
}

}  // namespace hovik::boolean
