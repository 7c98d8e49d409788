#include <hovik/geom/face_loops.hpp>
#include <hovik/tolerance.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hovik::geom {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Moves `value` by multiples of 2 pi to within pi of `reference`.
double unwrap_to(double value, double reference) {
  while (value - reference > std::numbers::pi) value -= kTwoPi;
  while (reference - value > std::numbers::pi) value += kTwoPi;
  return value;
}

enum class Axis : std::uint8_t { U, V };

double along(kit::Vec2 p, Axis a) { return a == Axis::U ? p.x : p.y; }
double across(kit::Vec2 p, Axis a) { return a == Axis::U ? p.y : p.x; }
kit::Vec2 make(Axis a, double along_value, double across_value) {
  return a == Axis::U ? kit::Vec2{along_value, across_value} : kit::Vec2{across_value, along_value};
}

// A point is a pole in direction `a` when that partial derivative vanishes next to the other one.
bool is_pole(const Surface& s, kit::Vec2 p, Axis a) {
  const SurfaceDerivs d = s.evaluate(p.x, p.y);
  const double along_len = (a == Axis::U ? d.du : d.dv).length();
  const double other_len = (a == Axis::U ? d.dv : d.du).length();
  return along_len <= kPoleRatio * std::max(other_len, kZeroLength);
}

void widen_poles(const Surface& s, Axis a, bool periodic, std::vector<kit::Vec2>& poly,
                 std::vector<std::uint32_t>& idx) {
  const std::size_t n = poly.size();
  std::vector<bool> flag(n);
  std::size_t flagged = 0;
  for (std::size_t i = 0; i < n; ++i) {
    flag[i] = is_pole(s, poly[i], a);
    flagged += flag[i] ? 1 : 0;
  }
  if (flagged == 0 || flagged == n) return;
  double total = 0.0;
  int count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t j = (i + 1) % n;
    if (flag[i] || flag[j]) continue;
    const double len = (poly[j] - poly[i]).length();
    if (len > kZeroLength) {
      total += len;
      ++count;
    }
  }
  const double mean = count > 0 ? total / count : 0.0;
  std::size_t first = 0;
  while (flag[first]) ++first;
  std::vector<kit::Vec2> out;
  std::vector<std::uint32_t> out_idx;
  std::size_t k = 0;
  while (k < n) {
    const std::size_t i = (first + k) % n;
    if (!flag[i]) {
      out.push_back(poly[i]);
      out_idx.push_back(idx[i]);
      ++k;
      continue;
    }
    std::size_t run = 0;
    while (k + run < n && flag[(first + k + run) % n]) ++run;
    const double ua = along(poly[(first + k + n - 1) % n], a);
    double ub = along(poly[(first + k + run) % n], a);
    if (periodic) ub = unwrap_to(ub, ua);
    const std::size_t m = std::max<std::size_t>(
        {mean > 0.0 ? static_cast<std::size_t>(std::ceil(std::abs(ub - ua) / mean)) + 1 : 2, run, 2});
    for (std::size_t step = 0; step < m; ++step) {
      // Past the run's length the replacement points take the run's first point's v and index.
      const std::size_t src = (first + k + (step < run ? step : 0)) % n;
      const double t = static_cast<double>(step) / static_cast<double>(m - 1);
      out.push_back(make(a, ua + t * (ub - ua), across(poly[src], a)));
      out_idx.push_back(idx[src]);
    }
    k += run;
  }
  poly = std::move(out);
  idx = std::move(out_idx);
}

// The loop's samples in loop order, without repeated joints.
std::vector<kit::Vec2> loop_samples(const topo::Model& m, topo::LoopHandle lp, const Surface& surface,
                                    const topo::EdgeSampleMap& samples) {
  std::vector<kit::Vec2> poly;
  for (topo::CoedgeHandle c : m.loop_coedges(lp)) {
    const topo::Coedge* ce = m.coedges.get(c);
    if (ce == nullptr) continue;
    const auto it = samples.find(ce->edge);
    std::vector<kit::Vec2> pts;
    if (ce->pcurve) {
      const std::size_t count = it == samples.end() ? 4 : std::max<std::size_t>(it->second.size(), 2);
      const auto [t0, t1] = ce->pcurve->range();
      for (std::size_t k = 0; k < count; ++k) {
        pts.push_back(ce->pcurve->evaluate(t0 + static_cast<double>(k) * (t1 - t0) / static_cast<double>(count - 1)));
      }
    } else if (it != samples.end()) {
      for (const Point3& p : it->second) pts.push_back(surface.inverse(p));
    }
    if (!ce->sense) std::reverse(pts.begin(), pts.end());
    const std::size_t skip = poly.empty() ? 0 : 1;
    if (pts.size() > skip) poly.insert(poly.end(), pts.begin() + static_cast<std::ptrdiff_t>(skip), pts.end());
  }
  return poly;
}

}  // namespace

FaceUvLoops face_uv_loops(const topo::Model& m, topo::FaceHandle face, const Surface& surface,
                          const topo::EdgeSampleMap& samples) {
  FaceUvLoops out;
  const topo::Face* f = m.faces.get(face);
  if (f == nullptr) return out;
  const bool torus = surface.kind_index() == SurfaceKind::Torus;
  for (topo::LoopHandle lp : f->loops) {
    std::vector<kit::Vec2> poly;
    std::vector<std::uint32_t> idx;
    if (m.loops.contains(lp)) {
      poly = loop_samples(m, lp, surface, samples);
      for (std::size_t i = 0; i < poly.size(); ++i) idx.push_back(static_cast<std::uint32_t>(i));
      if (poly.size() > 1 && std::abs(poly.front().x - poly.back().x) <= kParamCoincident &&
          std::abs(poly.front().y - poly.back().y) <= kParamCoincident) {
        poly.pop_back();
        idx.pop_back();
      }
      if (poly.size() >= 3) {
        widen_poles(surface, Axis::U, surface.periodic_u(), poly, idx);
        widen_poles(surface, Axis::V, torus, poly, idx);
      }
      if (out.polygons.empty()) {
        for (std::size_t i = 1; i < poly.size(); ++i) {
          if (surface.periodic_u()) poly[i].x = unwrap_to(poly[i].x, poly[i - 1].x);
          if (torus) poly[i].y = unwrap_to(poly[i].y, poly[i - 1].y);
        }
      } else {
        const kit::Vec2 ref = out.polygons.front().empty() ? kit::Vec2{} : out.polygons.front().front();
        for (kit::Vec2& p : poly) {
          if (surface.periodic_u()) p.x = unwrap_to(p.x, ref.x);
          if (torus) p.y = unwrap_to(p.y, ref.y);
        }
      }
    }
    out.polygons.push_back(std::move(poly));
    out.indices.push_back(std::move(idx));
  }
  return out;
}

}  // namespace hovik::geom
