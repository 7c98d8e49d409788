#include <orvo/cad/editing/curve_division.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::editing {

namespace {

namespace ent = entities;
using ent::Point2;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2.0 * kPi;

double arc_sweep(double start, double end) {
  double s = end - start;
  if (s <= 0.0) s += kTwoPi;
  return s;
}

double ellipse_sweep(const ent::Ellipse& e) {
  double s = e.end_param - e.start_param;
  if (std::abs(std::abs(s) - kTwoPi) < 0.001) return kTwoPi;
  if (s <= 0.0) s += kTwoPi;
  return s;
}

bool full_ellipse(const ent::Ellipse& e) {
  return std::abs(std::abs(e.end_param - e.start_param) - kTwoPi) < 0.001;
}

Point2 ellipse_point(const ent::Ellipse& e, double t) {
  const double a = e.major_axis.length(), phi = std::atan2(e.major_axis.y, e.major_axis.x), b = e.ratio * a;
  const Point2 u{std::cos(phi), std::sin(phi)}, v{-std::sin(phi), std::cos(phi)};
  return e.center + u * (a * std::cos(t)) + v * (b * std::sin(t));
}

// The polyline as points: straight segments by their end, bulged ones by points on the arc.
std::vector<Point2> flatten(const ent::Polyline& p) {
  const auto& v = p.vertices;
  std::vector<Point2> out;
  if (v.empty()) return out;
  out.push_back({v[0].x, v[0].y});
  const std::size_t n = v.size(), segments = p.closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Point2 a{v[i].x, v[i].y};
    const Point2 b{v[(i + 1) % n].x, v[(i + 1) % n].y};
    const double bulge = v[i].bulge, c = a.distance(b);
    if (std::abs(bulge) < 1e-10 || c < 1e-10) {
      out.push_back(b);
      continue;
    }
    const double s = std::abs(bulge) * c / 2.0;
    const double r = (s * s + (c / 2.0) * (c / 2.0)) / (2.0 * s);
    const Point2 dir = (b - a) / c;
    const Point2 left{-dir.y, dir.x};
    const Point2 mid = (a + b) * 0.5;
    const Point2 centre = mid + left * ((r - s) * (bulge > 0 ? 1.0 : -1.0));
    const double theta = 4.0 * std::atan(std::abs(bulge));
    const int m = std::max(8, static_cast<int>(std::ceil(r * theta / 2.0)));
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    for (int j = 1; j <= m; ++j) {
      const double ang = start + (bulge > 0 ? 1.0 : -1.0) * theta * j / m;
      out.push_back(j == m ? b : centre + Point2{std::cos(ang), std::sin(ang)} * r);
    }
  }
  return out;
}

std::vector<Point2> divide_points_list(const std::vector<Point2>& p, std::uint32_t n) {
  std::vector<Point2> out;
  if (p.size() < 2) return out;
  std::vector<double> len(p.size(), 0.0);
  for (std::size_t j = 1; j < p.size(); ++j) len[j] = len[j - 1] + p[j].distance(p[j - 1]);
  const double total = len.back();
  if (total < 1e-10) return out;
  std::size_t j = 1;
  for (std::uint32_t k = 0; k <= n; ++k) {
    const double d = k * total / n;
    while (j < p.size() && len[j] < d - 1e-10) ++j;
    if (j >= p.size()) {
      out.push_back(p.back());
      continue;
    }
    const double piece = len[j] - len[j - 1];
    const double f = piece <= 1e-10 ? 0.0 : std::clamp((d - len[j - 1]) / piece, 0.0, 1.0);
    out.push_back(p[j - 1] + (p[j] - p[j - 1]) * f);
  }
  return out;
}

}  // namespace

std::vector<Point2> divide_curve_points(const ent::Entity& e, std::uint32_t n) {
  std::vector<Point2> out;
  if (n == 0) return out;
  const double nn = n;
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    for (std::uint32_t k = 0; k <= n; ++k) out.push_back(l->start + (l->end - l->start) * (k / nn));
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    for (std::uint32_t k = 0; k <= n; ++k) {
      const double a = kTwoPi * k / nn;
      out.push_back(c->center + Point2{std::cos(a), std::sin(a)} * c->radius);
    }
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const double sweep = arc_sweep(a->start_angle, a->end_angle);
    for (std::uint32_t k = 0; k <= n; ++k) {
      const double t = a->start_angle + sweep * k / nn;
      out.push_back(a->center + Point2{std::cos(t), std::sin(t)} * a->radius);
    }
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    const double sweep = ellipse_sweep(*el);
    const double t0 = full_ellipse(*el) ? 0.0 : el->start_param;
    for (std::uint32_t k = 0; k <= n; ++k) out.push_back(ellipse_point(*el, t0 + k * sweep / nn));
  } else if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    if (p->vertices.size() >= 2) out = divide_points_list(flatten(*p), n);
  }
  return out;
}

bool is_closed_curve(const ent::Entity& e) {
  if (ent::entity_cast<ent::Circle>(e) != nullptr) return true;
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) return full_ellipse(*el);
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) return p->closed;
  return false;
}

std::vector<Point2> measure_curve_points(const ent::Entity& e, double interval) {
  std::vector<Point2> out;
  const std::vector<Point2> p = divide_curve_points(e, 1000);
  if (p.size() < 2 || !(interval > 0.0)) return out;
  double target = interval, walked = 0.0;
  for (std::size_t j = 1; j < p.size(); ++j) {
    const double d = p[j].distance(p[j - 1]);
    const double end = walked + d;
    if (end >= target - 1e-10) {
      if (d > 1e-10) {
        while (end >= target - 1e-10) {
          const double t = (target - walked) / d;
          if (t > 1.0000000001) break;
          out.push_back(p[j - 1] + (p[j] - p[j - 1]) * std::clamp(t, 0.0, 1.0));
          target += interval;
        }
      } else {
        while (end >= target - 1e-10) {
          out.push_back(p[j - 1]);
          target += interval;
        }
      }
    }
    walked = end;
  }
  return out;
}

}  // namespace orvo::cad::editing
