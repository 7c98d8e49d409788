#include <hovik/tess/face_tess.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hovik::tess {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kQuarterTurn = 1.5707963267948966;

}  // namespace

std::pair<double, double> param_range(std::span<const double> values, bool periodic) {
  if (values.empty()) return {0.0, 0.0};
  if (!periodic) {
    double lo = std::numeric_limits<double>::quiet_NaN(), hi = lo;
    for (double x : values) {
      lo = std::fmin(lo, x);
      hi = std::fmax(hi, x);
    }
    return {lo, hi};
  }
  std::vector<double> reduced;
  reduced.reserve(values.size());
  for (double x : values) {
    double r = std::fmod(x, kTwoPi);
    if (r < 0.0) r += kTwoPi;
    reduced.push_back(r);
  }
  if (reduced.size() == 1) return {reduced[0], reduced[0]};
  std::sort(reduced.begin(), reduced.end());
  // The largest gap, the wrap-around gap first; on equal size the earlier candidate stays.
  double best_gap = reduced.front() - reduced.back() + kTwoPi;
  std::size_t best_after = 0;  // index of the value after the gap
  for (std::size_t i = 0; i + 1 < reduced.size(); ++i) {
    const double gap = reduced[i + 1] - reduced[i];
    if (gap > best_gap) {
      best_gap = gap;
      best_after = i + 1;
    }
  }
  if (best_gap <= kQuarterTurn) return {0.0, kTwoPi};
  const double start = reduced[best_after];
  return {start, start + kTwoPi - best_gap};
}

bool all_on_box_border(std::span<const kit::Vec2> points, const ParamBox& box, double t_u, double t_v) {
  return std::all_of(points.begin(), points.end(), [&](kit::Vec2 p) {
    return std::fabs(p.x - box.u_lo) < t_u || std::fabs(box.u_hi - p.x) < t_u || std::fabs(p.y - box.v_lo) < t_v ||
           std::fabs(box.v_hi - p.y) < t_v;
  });
}

}  // namespace hovik::tess
