#include <orvo/cad/editing/ellipse_cut.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::editing {

namespace {

struct Frame {
  double a, b;
  Point2 u, v;
};

Frame frame_of(const EllipseShape& e) {
  const double th = std::atan2(e.major_axis.y, e.major_axis.x);
  const double a = e.major_axis.length();
  return {a, e.ratio * a, {std::cos(th), std::sin(th)}, {-std::sin(th), std::cos(th)}};
}

}  // namespace

Point2 EllipseShape::point_at(double t) const {
  const Frame f = frame_of(*this);
  return center + f.u * (f.a * std::cos(t)) + f.v * (f.b * std::sin(t));
}

double closest_ellipse_param(const EllipseShape& e, Point2 p) {
  double start = e.start;
  double sweep = kTwoPi;
  if (e.full) {
    start = 0.0;
  } else {
    sweep = e.end - e.start;
    if (sweep <= 0.0) sweep += kTwoPi;
  }
  double best = std::numeric_limits<double>::max();
  double best_t = start;
  for (int i = 0; i <= 256; ++i) {
    const double t = start + (i / 256.0) * sweep;
    const double d = e.point_at(t).distance(p);
    if (d < best) {
      best = d;
      best_t = t;
    }
  }
  const double step = sweep / 256.0;
  double lo = best_t - step;
  double hi = best_t + step;
  for (int i = 0; i < 16; ++i) {
    const double g = (hi - lo) * 0.381966;
    const double x1 = lo + g;
    const double x2 = hi - g;
    if (e.point_at(x1).distance(p) < e.point_at(x2).distance(p)) {
      hi = x2;
    } else {
      lo = x1;
    }
  }
  return (lo + hi) / 2.0;
}

Point2 ellipse_tangent(const EllipseShape& e, double t) {
  const Frame f = frame_of(e);
  const Point2 d = f.u * (-f.a * std::sin(t)) + f.v * (f.b * std::cos(t));
  const double len = d.length();
  return len < 1e-15 ? Point2{1, 0} : d / len;
}

OsculatingCircle osculating_circle(const EllipseShape& e, double t) {
  const Frame f = frame_of(e);
  const double c = std::cos(t);
  const double s = std::sin(t);
  const double rho = std::pow(f.b * f.b * c * c + f.a * f.a * s * s, 1.5) / (f.a * f.b);
  const Point2 p = e.point_at(t);
  const Point2 tau = ellipse_tangent(e, t);
  const Point2 n = tau.x * (e.center.y - p.y) - tau.y * (e.center.x - p.x) > 0.0 ? Point2{-tau.y, tau.x}
                                                                                  : Point2{tau.y, -tau.x};
  return {p + n * rho, rho};
}

EllipseAfterCut ellipse_cut_at(const EllipseShape& e, double cut, Point2 pick) {
  if (!e.full) {
    EllipseAfterCut out{e.major_axis, e.ratio, e.start, e.end, false};
    const Point2 at = e.point_at(cut);
    if (e.point_at(e.end).distance(at) <= e.point_at(e.start).distance(at)) {
      out.end = cut;
    } else {
      out.start = cut;
    }
    return out;
  }
  const double h = normalize_angle(closest_ellipse_param(e, pick) - cut);
  EllipseAfterCut out{e.major_axis, e.ratio, 0.0, 0.0, true};
  if (h < kPi) {
    out.start = cut;
    out.end = cut + kTwoPi - 0.02;
  } else {
    out.start = cut + 0.02;
    out.end = cut + kTwoPi;
  }
  double k = std::isfinite(e.ratio) ? e.ratio : 1.0;
  if (k <= 1.0) {
    out.ratio = std::max(k, 0.001);
  } else {
    out.major_axis = Point2{-e.major_axis.y * k, e.major_axis.x * k};
    out.ratio = std::max(1.0 / k, 0.001);
    out.start -= kPi / 2.0;
    out.end -= kPi / 2.0;
  }
  return out;
}

}  // namespace orvo::cad::editing
