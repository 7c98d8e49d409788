// Clipping intersection curves to faces in the face surface's parameter domain.
#include <hovik/boolean/curve_clip.hpp>
#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace hovik::boolean {
namespace {

constexpr double kPeriod = 2.0 * std::numbers::pi;

struct UvFlags {
  bool u = false;
  bool v = false;
};

UvFlags periodic_flags(const geom::Surface& s) {
  switch (s.kind_index()) {
    case geom::SurfaceKind::Cylinder:
    case geom::SurfaceKind::Cone:
    case geom::SurfaceKind::Sphere:
      return {true, false};
    case geom::SurfaceKind::Torus:
      return {true, true};
    case geom::SurfaceKind::Plane:
    case geom::SurfaceKind::BSpline:
      return {false, false};
  }
  return {};
}

double unwrap(double x, double ref, bool periodic) {
  if (!periodic) return x;
  if (x - ref > kPeriod / 2) return x - kPeriod;
  if (x - ref < -kPeriod / 2) return x + kPeriod;
  return x;
}

kit::Vec2 unwrap_uv(kit::Vec2 p, kit::Vec2 ref, UvFlags f) { return {unwrap(p.x, ref.x, f.u), unwrap(p.y, ref.y, f.v)}; }

double window(double x, double c, bool periodic) {
  if (!periodic) return x;
  return x - std::round((x - c) / kPeriod) * kPeriod;  // std::round: halves away from zero
}

// Even-odd rule with a ray towards growing u.
bool inside_polygon(kit::Vec2 p, std::span<const kit::Vec2> poly) {
  bool in = false;
  const std::size_t n = poly.size();
  for (std::size_t j = 0; j < n; ++j) {
    const kit::Vec2 a = poly[j], b = poly[j == 0 ? n - 1 : j - 1];
    if ((p.y < a.y) != (p.y < b.y)) {
      const double x = (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x;
      if (x > p.x) in = !in;
    }
  }
  return in;
}

struct Range {
  double t0 = 0, t1 = 0;
  bool closed = false;
};

Range curve_range(const geom::Curve& c) {
  switch (c.kind_index()) {
    case geom::CurveKind::Line:
      return {-1000.0, 1000.0, false};
    case geom::CurveKind::Circle:
    case geom::CurveKind::Ellipse:
      return {0.0, kPeriod, true};
    case geom::CurveKind::BSpline: {
      const auto& b = std::get<geom::BSplineCurve>(c.kind);
      const auto knots = b.knots();
      const std::size_t p = b.degree(), n = b.control_points().size();
      if (knots.size() <= n || knots.size() <= p) return {0, 0, false};
      return {knots[p], knots[n], b.closed()};
    }
  }
  return {};
}

bool clip_debug() { return kit::env::get("HOVIK_CLIP_DEBUG").has_value(); }

}  // namespace

Point3 curve_point_at(const geom::Curve& curve, double t) { return curve.evaluate(t).point; }

Point3 snap_segment_end(Point3 p, const geom::Surface& surface, std::span<const Point3> boundary, double tol) {
  const kit::Vec2 uv = surface.inverse(p);
  const Point3 s = surface.evaluate(uv.x, uv.y).point;
  if (s.distance(p) < 1000.0 * tol) return s;
  Point3 q = p;
  double best = std::numeric_limits<double>::infinity();
  const std::size_t n = boundary.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Point3 a = boundary[k], b = boundary[(k + 1) % n];
    const Point3 ab = b - a;
    const double len2 = ab.length_squared();
    if (len2 <= tol * tol) continue;
    const double t = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    const Point3 x = a + ab * t;
    const double d = x.distance(p);
    if (d < best) {
      best = d;
      q = x;
    }
  }
  const kit::Vec2 quv = surface.inverse(q);
  return surface.evaluate(quv.x, quv.y).point;
}

std::vector<CurveSegment> clip_curve_to_face(const geom::Curve& curve, const geom::Surface& surface,
                                             std::span<const Point3> boundary, double tol) {
  if (boundary.size() < 3) return {};
  const UvFlags per = periodic_flags(surface);

  // Boundary parameters; poles (u undefined) take the u of their neighbours.
  struct BoundaryUv {
    kit::Vec2 uv;
    bool pole = false;
  };
  std::vector<BoundaryUv> buv;
  buv.reserve(boundary.size());
  for (const Point3& p : boundary) {
    const kit::Vec2 uv = surface.inverse(p);
    const geom::SurfaceDerivs d = surface.evaluate(uv.x, uv.y);
    const double su = d.du.length(), sv = d.dv.length();
    buv.push_back({uv, su < 0.05 * sv || su <= 0.001 * std::max(sv, 1e-12)});
  }
  const std::size_t nb = buv.size();
  std::vector<kit::Vec2> poly;
  for (std::size_t i = 0; i < nb; ++i) {
    if (!buv[i].pole) {
      poly.push_back(buv[i].uv);
      continue;
    }
    double u_prev = buv[i].uv.x, u_next = buv[i].uv.x;
    for (std::size_t k = 1; k < nb; ++k) {
      const auto& q = buv[(i + nb - k) % nb];
      if (!q.pole) {
        u_prev = q.uv.x;
        break;
      }
    }
    for (std::size_t k = 1; k < nb; ++k) {
      const auto& q = buv[(i + k) % nb];
      if (!q.pole) {
        u_next = q.uv.x;
        break;
      }
    }
    poly.push_back({u_prev, buv[i].uv.y});
    poly.push_back({u_next, buv[i].uv.y});
  }

  Range range = curve_range(curve);
  if (const geom::Line* line = curve.as_line()) {
    // A fixed window of +-1000 sampled 128 times steps 15.6 units and misses every face narrower
    // than that; the window is the face's own extent along the line instead, a little widened.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Point3& p : boundary) {
      const double t = (p - line->origin).dot(line->direction);
      lo = std::min(lo, t);
      hi = std::max(hi, t);
    }
    const double pad = 0.01 * (hi - lo) + 10.0 * tol;
    range = {lo - pad, hi + pad, false};
  }
  const double r = range.t1 - range.t0;
  if (!(tol < r)) return {};
  const bool is_spline = curve.kind_index() == geom::CurveKind::BSpline;
  const bool is_conic = curve.kind_index() == geom::CurveKind::Circle || curve.kind_index() == geom::CurveKind::Ellipse;
  const int n_samples = is_spline ? 256 : 128;
  const double offset = is_conic ? 0.5 : 0.0;
  const double step = r / n_samples;

  auto uv_at = [&](double t) { return surface.inverse(curve_point_at(curve, t)); };
  const kit::Vec2 uv_start = uv_at(range.t0);

  struct Sample {
    double t;
    kit::Vec2 uv;
  };
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(n_samples) + 1);
  for (int i = 0; i <= n_samples; ++i) {
    const double t = range.t0 + (i + offset) * r / n_samples;
    const kit::Vec2 ref = samples.empty() ? uv_start : samples.back().uv;
    samples.push_back({t, unwrap_uv(uv_at(t), ref, per)});
  }
  if (range.closed) samples.back() = {samples.back().t, samples.front().uv};

  // Polygon unwrap and centring on the samples.
  kit::Vec2 prev = uv_start;
  for (kit::Vec2& v : poly) {
    v = unwrap_uv(v, prev, per);
    prev = v;
  }
  if (per.u && !poly.empty()) {
    double lo = samples.front().uv.x, hi = lo;
    for (const Sample& s : samples) {
      lo = std::min(lo, s.uv.x);
      hi = std::max(hi, s.uv.x);
    }
    double mean = 0;
    for (const kit::Vec2& v : poly) mean += v.x;
    mean /= static_cast<double>(poly.size());
    const double k = std::round(((lo + hi) / 2 - mean) / kPeriod);
    if (k != 0.0) {
      for (kit::Vec2& v : poly) v.x += k * kPeriod;
    }
  }
  kit::Vec2 mean_uv{0, 0};
  for (const kit::Vec2& v : poly) mean_uv += v;
  if (!poly.empty()) mean_uv = mean_uv / static_cast<double>(poly.size());

  auto windowed = [&](kit::Vec2 uv) {
    if (!range.closed) return uv;
    return kit::Vec2{window(uv.x, mean_uv.x, per.u), window(uv.y, mean_uv.y, per.v)};
  };
  auto inside = [&](kit::Vec2 uv) { return !poly.empty() && inside_polygon(windowed(uv), poly); };
  auto eval_param = [&](double m) {
    if (range.closed) {
      if (m < range.t0) return m + r;
      if (m > range.t1) return m - r;
      return m;
    }
    return std::clamp(m, range.t0, range.t1);
  };

  // Crossings by bisection between samples of different state.
  std::vector<double> crossings;
  std::vector<bool> state(samples.size());
  std::optional<bool> previous;
  if (range.closed) previous = inside(samples[static_cast<std::size_t>(n_samples) - 1].uv);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const bool s = inside(samples[i].uv);
    state[i] = s;
    if (previous && *previous != s) {
      double a = i == 0 ? samples[0].t - step : samples[i - 1].t;
      double b = samples[i].t;
      const kit::Vec2 ref = i == 0 ? samples[0].uv : samples[i - 1].uv;
      for (int it = 0; it < 30; ++it) {
        const double m = (a + b) / 2;
        const bool sm = inside(unwrap_uv(uv_at(eval_param(m)), ref, per));
        if (sm != *previous) {
          b = m;
        } else {
          a = m;
        }
      }
      double c = (a + b) / 2;
      if (range.closed && c < range.t0) c += r;
      crossings.push_back(c);
    }
    previous = s;
  }

  if (range.closed && clip_debug()) {
    std::size_t inside_count = 0, blocks = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
      if (!state[i]) continue;
      ++inside_count;
      if (i == 0 || !state[i - 1]) ++blocks;
    }
    std::string list = "[";
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      const Point3 p = curve_point_at(curve, crossings[k]);
      if (k > 0) list += ", ";
      list += "\"t=" + kit::fixed(crossings[k], 4) + " (" + kit::fixed(p.x, 2) + "," + kit::fixed(p.y, 2) + "," +
              kit::fixed(p.z, 2) + ")\"";
    }
    list += "]";
    kit::diag::eprintln("[clip] kapalı eğri: {} örnek içeride ({} blok), geçişler: {}", inside_count, blocks, list);
  }

  std::stable_sort(crossings.begin(), crossings.end());
  std::vector<double> kept;
  for (double c : crossings) {
    if (kept.empty() || c - kept.back() > tol) kept.push_back(c);
  }

  std::vector<CurveSegment> out;
  if (kept.size() < 2) {
    if (!inside(samples[0].uv)) return {};
    if (range.closed) {
      const double t0 = range.t0;
      const Point3 p0 = curve_point_at(curve, t0), p1 = curve_point_at(curve, t0 + r / 3),
                   p2 = curve_point_at(curve, t0 + 2 * r / 3);
      out.push_back({curve, p0, p1});
      out.push_back({curve, p1, p2});
      out.push_back({curve, p2, p0});
    } else {
      out.push_back({curve, curve_point_at(curve, range.t0), curve_point_at(curve, range.t1)});
    }
    return out;
  }
  if (kept.size() % 2 == 1) kept.pop_back();
  std::vector<std::pair<double, double>> intervals;
  if (range.closed) {
    for (std::size_t k = 0; k + 1 < kept.size(); ++k) intervals.emplace_back(kept[k], kept[k + 1]);
    intervals.emplace_back(kept.back(), kept.front() + r);
  } else {
    for (std::size_t k = 0; k + 1 < kept.size(); k += 2) intervals.emplace_back(kept[k], kept[k + 1]);
  }
  for (const auto& [a, b] : intervals) {
    if (b - a <= tol) continue;
    double m = (a + b) / 2;
    if (m > range.t1) m -= r;
    const long idx = std::clamp(std::lround((m - range.t0) / step), 0L, static_cast<long>(n_samples));
    const kit::Vec2 probe = unwrap_uv(uv_at(eval_param(m)), samples[static_cast<std::size_t>(idx)].uv, per);
    if (!inside(probe)) continue;
    double ta = a, tb = b;
    if (range.closed) {
      if (ta < range.t0) ta += r;
      if (ta > range.t1) ta -= r;
      if (tb < range.t0) tb += r;
      if (tb > range.t1) tb -= r;
    } else {
      ta = std::clamp(ta, range.t0, range.t1);
      tb = std::clamp(tb, range.t0, range.t1);
    }
    const Point3 start = snap_segment_end(curve_point_at(curve, ta), surface, boundary, tol);
    const Point3 end = snap_segment_end(curve_point_at(curve, tb), surface, boundary, tol);
    if (end.distance(start) > 10.0 * tol) out.push_back({curve, start, end});
  }
  return out;
}

}  // namespace hovik::boolean
