#include <hovik/tess/refine.hpp>

#include <algorithm>
#include <cmath>

namespace hovik::tess {
namespace {

constexpr int kMaxPasses = 9;
constexpr double kMinHalfLength = 1e-12;  // model units: shorter halves have no direction

}  // namespace

std::vector<double> refine_interval(double t0, double delta, kit::FunctionRef<kit::Vec3(double)> point,
                                    const TessOptions& options) {
  const std::uint32_t s = std::max<std::uint32_t>(options.min_segments, 1);
  std::vector<double> params;
  params.reserve(static_cast<std::size_t>(s) + 1);
  for (std::uint32_t k = 0; k < s; ++k) params.push_back(t0 + static_cast<double>(k) * delta / static_cast<double>(s));
  params.push_back(t0 + delta * static_cast<double>(s) / static_cast<double>(s));

  for (int pass = 0; pass < kMaxPasses; ++pass) {
    if (params.size() > options.max_points) break;
    std::vector<double> next;
    next.reserve(params.size() * 2);
    bool split = false;
    for (std::size_t i = 0; i + 1 < params.size(); ++i) {
      const double ta = params[i], tb = params[i + 1];
      next.push_back(ta);
      const double tm = (ta + tb) * 0.5;
      const kit::Vec3 a = point(ta), b = point(tb), m = point(tm);
      const kit::Vec3 d1 = m - a, d2 = b - m;
      const double l1 = d1.length(), l2 = d2.length();
      double turn = 0.0;
      if (l1 > kMinHalfLength && l2 > kMinHalfLength) turn = std::acos(std::clamp(d1.dot(d2) / (l1 * l2), -1.0, 1.0));
      const double deviation = (m - (a + b) * 0.5).length();
      if (deviation > options.chord_tolerance || turn > options.angle_tolerance) {
        next.push_back(tm);
        split = true;
      }
    }
    next.push_back(params.back());
    params = std::move(next);
    if (!split) break;
  }
  return params;
}

}  // namespace hovik::tess
