#include <hovik/tess/edge_sampler.hpp>

#include <hovik/tess/refine.hpp>

#include <kit/overloaded.hpp>

#include <cmath>
#include <limits>
#include <numbers>

namespace hovik::tess {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFullTurnSweep = 1e-9;      // radians: a shorter sweep is a closed edge
constexpr double kSameParameter = 1e-12;     // B-spline parameters this close: a closed curve
constexpr int kSearchSteps = 32;             // start/end parameter search grid (33 points)

double nearest_parameter(const geom::BSplineCurve& spline, double ta, double tb, geom::Point3 target) {
  double best_t = ta;
  double best_d2 = std::numeric_limits<double>::infinity();
  for (int k = 0; k <= kSearchSteps; ++k) {
    const double t = ta + k * (tb - ta) * 0.03125;
    const double d2 = (spline.evaluate(t).point - target).length_squared();
    if (d2 < best_d2) {
      best_d2 = d2;
      best_t = t;
    }
  }
  return best_t;
}

std::vector<geom::Point3> sample_spline(const geom::BSplineCurve& spline, std::optional<geom::Point3> start,
                                        std::optional<geom::Point3> end, const TessOptions& options) {
  const auto [ta, tb] = spline.range();
  const double t_start = start ? nearest_parameter(spline, ta, tb, *start) : ta;
  const double t_end = end ? nearest_parameter(spline, ta, tb, *end) : tb;
  double t0 = t_start, delta = t_end - t_start;
  if (std::fabs(delta) < kSameParameter) {
    t0 = ta;
    delta = tb - ta;
  }
  const auto point = [&](double t) { return spline.evaluate(t).point; };
  const std::vector<double> params = refine_interval(t0, delta, point, options);
  std::vector<geom::Point3> out;
  out.reserve(params.size());
  for (double t : params) out.push_back(point(t));
  if (start && !out.empty()) out.front() = *start;
  if (end && !out.empty()) out.back() = *end;
  return out;
}

}  // namespace

std::vector<geom::Point3> sample_circle_or_ellipse(const geom::Frame& frame, double radius_x, double radius_y,
                                                   std::optional<geom::Point3> start, std::optional<geom::Point3> end,
                                                   const TessOptions& options) {
  const auto angle_of = [&](geom::Point3 p) {
    const geom::Point3 d = p - frame.origin;
    return std::atan2(d.dot(frame.y) / radius_y, d.dot(frame.x) / radius_x);
  };
  const double theta_s = start ? angle_of(*start) : 0.0;
  double sweep = kTwoPi;
  if (start && end) {
    sweep = std::fmod(angle_of(*end) - theta_s, kTwoPi);
    if (sweep < 0.0) sweep += kTwoPi;
    if (sweep < kFullTurnSweep) sweep = kTwoPi;
  }
  const auto point = [&](double t) {
    return frame.origin + frame.x * (radius_x * std::cos(t)) + frame.y * (radius_y * std::sin(t));
  };
  const std::vector<double> params = refine_interval(theta_s, sweep, point, options);
  std::vector<geom::Point3> out;
  out.reserve(params.size());
  for (double t : params) out.push_back(point(t));
  if (start) out.front() = *start;
  if (end) out.back() = *end;
  return out;
}

std::vector<geom::Point3> sample_edge(const geom::Curve& curve, std::optional<geom::Point3> start,
                                      std::optional<geom::Point3> end, const TessOptions& options) {
  return std::visit(
      kit::overloaded{
          [&](const geom::Line&) -> std::vector<geom::Point3> {
            if (start && end) return {*start, *end};
            return {};
          },
          [&](const geom::Circle& c) {
            return sample_circle_or_ellipse(c.frame, c.radius, c.radius, start, end, options);
          },
          [&](const geom::Ellipse& e) {
            return sample_circle_or_ellipse(e.frame, e.major_radius, e.minor_radius, start, end, options);
          },
          [&](const geom::BSplineCurve& b) { return sample_spline(b, start, end, options); },
      },
      curve.kind);
}

}  // namespace hovik::tess
