// Seed refinement, one-direction tracing and curve fitting of the marching intersection.
#include <hovik/boolean/marching.hpp>
#include <hovik/tolerance.hpp>
#include <kit/assert.hpp>
#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>

namespace hovik::boolean {
namespace {

struct Local {
  Point3 d;
  double dx, dy, dz;
};
Local local(const geom::Frame& f, Point3 p) {
  const Point3 d = p - f.origin;
  return {d, d.dot(f.x), d.dot(f.y), d.dot(f.z)};
}

struct Projection {
  Point3 residual;  // p - foot
  Point3 normal;    // natural normal at the foot (not normalised)
};
Projection project(const geom::BSplineSurface& s, Point3 p) {
  const kit::Vec2 uv = s.project_point(p);
  const geom::SurfaceDerivs d = s.evaluate(uv.x, uv.y);
  return {p - d.point, d.du.cross(d.dv)};
}

// A surface's deviation at p and the gradient it changes along, consistent with each other so that
// a Gauss-Newton step moves towards the surface. For a B-spline this is the unsigned distance with
// the unit residual: the signed value with the residual direction would step away on the negative
// side.
struct Deviation {
  double value;
  Point3 gradient;
};
Deviation deviation(const geom::Surface& s, Point3 p) {
  if (const auto* b = std::get_if<geom::BSplineSurface>(&s.kind)) {
    const Projection pr = project(*b, p);
    const double len = pr.residual.length();
    if (len > 1e-15) return {len, pr.residual / len};
    return {0.0, {0, 0, 1}};
  }
  return {implicit_value(s, p), implicit_normal(s, p)};
}

// Minimum-norm correction delta = a n1 + b n2 with f_i + n_i . delta = 0; none when singular.
std::optional<Point3> gauss_newton(const Deviation& d1, const Deviation& d2) {
  const Point3 n1 = d1.gradient, n2 = d2.gradient;
  const double g11 = n1.dot(n1), g12 = n1.dot(n2), g22 = n2.dot(n2);
  const double det = g11 * g22 - g12 * g12;
  if (!(std::abs(det) >= 1e-20)) return std::nullopt;
  const double a = (-d1.value * g22 + d2.value * g12) / det;
  const double b = (-d2.value * g11 + d1.value * g12) / det;
  return n1 * a + n2 * b;
}

// Read each time a line is due, as the switch may change while a long operation runs.
bool march_debug() { return kit::env::get("HOVIK_MARCH_DEBUG").has_value(); }

}  // namespace

double implicit_value(const geom::Surface& s, Point3 p) {
  return std::visit(kit::overloaded{
                        [&](const geom::Plane& k) { return local(k.frame, p).dz; },
                        [&](const geom::Cylinder& k) {
                          const Local l = local(k.frame, p);
                          return l.dx * l.dx + l.dy * l.dy - k.radius * k.radius;
                        },
                        [&](const geom::Cone& k) {
                          const Local l = local(k.frame, p);
                          const double r = k.radius + std::tan(k.half_angle) * l.dz;
                          return l.dx * l.dx + l.dy * l.dy - r * r;
                        },
                        [&](const geom::Sphere& k) {
                          const Local l = local(k.frame, p);
                          return l.d.length_squared() - k.radius * k.radius;
                        },
                        [&](const geom::Torus& k) {
                          const Local l = local(k.frame, p);
                          const double rho = std::hypot(l.dx, l.dy);
                          return l.dz * l.dz + (rho - k.major_radius) * (rho - k.major_radius) -
                                 k.minor_radius * k.minor_radius;
                        },
                        [&](const geom::BSplineSurface& k) {
                          const Projection pr = project(k, p);
                          const double len = pr.residual.length();
                          return pr.residual.dot(pr.normal) >= 0.0 ? len : -len;
                        },
                    },
                    s.kind);
}

Point3 implicit_normal(const geom::Surface& s, Point3 p) {
  return std::visit(kit::overloaded{
                        [&](const geom::Plane& k) { return k.frame.z; },
                        [&](const geom::Cylinder& k) {
                          const Local l = local(k.frame, p);
                          return k.frame.x * (2 * l.dx) + k.frame.y * (2 * l.dy);
                        },
                        [&](const geom::Cone& k) {
                          const Local l = local(k.frame, p);
                          const double t = std::tan(k.half_angle);
                          return k.frame.x * (2 * l.dx) + k.frame.y * (2 * l.dy) -
                                 k.frame.z * (2 * t * (k.radius + t * l.dz));
                        },
                        [&](const geom::Sphere& k) { return local(k.frame, p).d * 2.0; },
                        [&](const geom::Torus& k) {
                          const Local l = local(k.frame, p);
                          const double rho = std::hypot(l.dx, l.dy);
                          const double f = 2 * (rho - k.major_radius) / std::max(rho, 1e-15);
                          return (k.frame.x * l.dx + k.frame.y * l.dy) * f + k.frame.z * (2 * l.dz);
                        },
                        [&](const geom::BSplineSurface& k) {
                          const Projection pr = project(k, p);
                          const double len = pr.residual.length();
                          return len > 1e-15 ? pr.residual / len : Point3{0, 0, 1};
                        },
                    },
                    s.kind);
}

bool refine_seed(const geom::Surface& first, const geom::Surface& second, Point3& p, double tol, unsigned iterations) {
  if (!p.is_finite()) return false;
  for (unsigned it = 0; it < iterations; ++it) {
    const Deviation d1 = deviation(first, p), d2 = deviation(second, p);
    if (std::abs(d1.value) < 10 * tol && std::abs(d2.value) < 10 * tol) return true;
    const auto delta = gauss_newton(d1, d2);
    if (!delta) return false;
    if (delta->length() < 1e-8 * tol) return true;
    p += *delta;
    if (!p.is_finite()) return false;
  }
  const Deviation d1 = deviation(first, p), d2 = deviation(second, p);
  return std::abs(d1.value) < 1000 * tol && std::abs(d2.value) < 1000 * tol;
}

MarchTrace march_one_direction(const geom::Surface& first, const geom::Surface& second, Point3 start, Point3 direction,
                               double tol, double step) {
  MarchTrace trace;
  // What would make the step clamp fail: report it like a contained failure, with an empty trace.
  if (!(tol > 0.0) || !std::isfinite(tol) || !std::isfinite(step) || tol > 1e4 * step || !start.is_finite() ||
      !direction.is_finite()) {
    kit::diag::eprintln("[marching] march_one_direction: panic yakalandı, boş sonuç dönülüyor");
    return trace;
  }
  const double initial = step;
  double h = step;
  Point3 current = start;
  Point3 dir = direction;
  double traveled = 0.0;
  constexpr int kMaxAttempts = 2000;
  auto stop_line = [&] {
    if (march_debug()) {
      kit::diag::eprintln("[march] DUR: max_steps({}), {} nokta, traveled={}, h={}", kMaxAttempts, trace.points.size(),
                          kit::fixed(traveled, 4), kit::fixed(h, 6));
    }
  };
  for (int attempts = 1;; ++attempts) {
    const double used = h;
    // Predictor, then at most 15 corrector iterations k = 1, 2, ... onto both surfaces.
    Point3 x = current + dir * used;
    int k = 1;
    bool singular = false;
    for (;; ++k) {
      const Deviation d1 = deviation(first, x), d2 = deviation(second, x);
      if (std::abs(d1.value) < 10 * tol && std::abs(d2.value) < 10 * tol) break;
      const auto delta = gauss_newton(d1, d2);
      if (!delta) {
        singular = true;
        break;
      }
      if (delta->length() < 1e-8 * tol) break;
      x += *delta;
      if (k == 15) break;
    }
    bool accepted = !singular && x.is_finite();
    if (accepted) {
      const Deviation d1 = deviation(first, x), d2 = deviation(second, x);
      accepted = std::abs(d1.value) <= 1000 * tol && std::abs(d2.value) <= 1000 * tol;
    }
    if (!accepted) {
      h = std::max(used / 2, tol);
      if (h <= 1.01 * tol) {
        if (march_debug()) {
          kit::diag::eprintln("[march] DUR: newton çöktü, {} nokta, traveled={}", trace.points.size(),
                              kit::fixed(traveled, 4));
        }
        stop_line();
        return trace;
      }
      if (attempts >= kMaxAttempts) break;
      continue;
    }
    Point3 tangent = implicit_normal(first, x).cross(implicit_normal(second, x));
    const double tlen = tangent.length();
    if (!(tlen >= 1e-15)) {
      if (march_debug()) {
        kit::diag::eprintln("[march] DUR: teğet dejenere, {} nokta, traveled={}", trace.points.size(),
                            kit::fixed(traveled, 4));
      }
      stop_line();
      return trace;
    }
    tangent = tangent / tlen;
    if (tangent.dot(dir) < 0) tangent = -tangent;
    traveled += x.distance(current);
    const double to_start = x.distance(start);
    if (trace.points.size() >= 5 && traveled > 4 * used && to_start < used) {
      trace.closed = true;
      if (march_debug()) {
        kit::diag::eprintln("[march] KAPANDI: {} nokta, traveled={}, h={}, dist={}", trace.points.size(),
                            kit::fixed(traveled, 4), kit::fixed(used, 5), kit::fixed(to_start, 5));
      }
      return trace;
    }
    trace.points.push_back(x);
    trace.tangents.push_back(tangent);
    if (k <= 2) {
      h = 2 * used;
    } else if (k >= 6) {
      h = used / 2;
    } else {
      h = used;
    }
    const double turn = std::acos(std::clamp(dir.dot(tangent), -1.0, 1.0));
    if (turn > 1e-9) h = std::min(h, 0.25 * used / turn);
    h = std::clamp(h, tol, 1e4 * initial);
    current = x;
    dir = tangent;
    if (attempts >= kMaxAttempts) break;
  }
  stop_line();
  return trace;
}

geom::Curve fit_traced_curve(const MarchTrace& input, double tol) {
  auto line_bspline = [](Point3 a, Point3 b) {
    auto c = geom::BSplineCurve::make(1, {a, b}, {0, 0, 1, 1}, std::nullopt, false);
    KIT_CHECK_MSG(c.has_value(), "marching: line fallback");
    return geom::Curve{std::move(*c)};
  };
  MarchTrace trace = input;
  trace.tangents.resize(trace.points.size(), Point3{1, 0, 0});
  if (trace.closed && trace.points.size() >= 2 && trace.points.front().distance(trace.points.back()) > tol) {
    trace.points.push_back(trace.points.front());
    trace.tangents.push_back(trace.tangents.front());
  }
  const std::size_t n = trace.points.size();
  if (n < 2) {
    const Point3 p = n == 1 ? trace.points.front() : Point3{};
    return line_bspline(p, p);
  }
  const std::size_t k = std::max<std::size_t>(1, n / std::min<std::size_t>(n, 40));
  std::vector<Point3> pts, tans;
  for (std::size_t i = 0; i < n; i += k) {
    pts.push_back(trace.points[i]);
    tans.push_back(trace.tangents[i]);
  }
  if ((n - 1) % k != 0) {
    pts.push_back(trace.points.back());
    tans.push_back(trace.tangents[n - 1]);
  }
  std::vector<double> cum{0.0};
  for (std::size_t i = 1; i < pts.size(); ++i) cum.push_back(cum.back() + pts[i].distance(pts[i - 1]));
  const double total = cum.back();
  if (total < 0.1 * tol) return line_bspline(pts.front(), pts.back());
  const std::size_t spans = pts.size() - 1;
  std::vector<Point3> cps;
  for (std::size_t i = 0; i < spans; ++i) {
    const double chord = cum[i + 1] - cum[i];
    cps.push_back(pts[i]);
    cps.push_back(pts[i] + tans[i] * (chord / 3));
    cps.push_back(pts[i + 1] - tans[i + 1] * (chord / 3));
  }
  cps.push_back(pts.back());
  std::vector<double> knots(4, 0.0);
  for (std::size_t i = 1; i < spans; ++i) knots.insert(knots.end(), 3, cum[i] / total);
  knots.insert(knots.end(), 4, 1.0);
  if (knots.size() != cps.size() + 4) return line_bspline(pts.front(), pts.back());
  auto c = geom::BSplineCurve::make(3, std::move(cps), std::move(knots), std::nullopt, trace.closed);
  if (!c) return line_bspline(pts.front(), pts.back());
  return geom::Curve{std::move(*c)};
}

}  // namespace hovik::boolean
