#include <hovik/geom/nurbs.hpp>
#include <hovik/tolerance.hpp>
#include <kit/num_text.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace hovik::geom {
namespace {

double clamp_param(double t, double lo, double hi) {
  // Not std::clamp: a reversed range must not be undefined behaviour.
  if (t < lo) t = lo;
  if (t > hi) t = hi;
  return t;
}

std::optional<std::size_t> first_bad_weight(const std::vector<double>& w) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!(w[i] > 0.0) || !std::isfinite(w[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

std::size_t find_span(std::size_t n, std::size_t p, double u, std::span<const double> knots) {
  if (knots.size() < n + 2 || p > n) return std::min(p, n);
  if (u >= knots[n + 1]) return n;
  if (u <= knots[p]) return p;
  std::size_t low = p, high = n + 1;
  std::size_t mid = (low + high) / 2;
  // Bounded: a decreasing knot vector could otherwise keep the search from ending.
  for (int guard = 0; guard < 128; ++guard) {
    if (knots[mid] <= u && u < knots[mid + 1]) return mid;
    if (u < knots[mid]) {
      high = mid;
    } else {
      low = mid;
    }
    const std::size_t next = (low + high) / 2;
    if (next == mid) break;
    mid = next;
  }
  return std::min(std::max(mid, p), n);
}

BasisFuns basis_funs_derivs(std::size_t i, double u, std::size_t p, WithDerivs with, std::span<const double> U) {
  BasisFuns out;
  if (p > static_cast<std::size_t>(kMaxDegree) || i + p >= U.size() || i + 1 < p) return out;
  double ndu[kMaxDegree + 1][kMaxDegree + 1] = {};
  double left[kMaxDegree + 1] = {};
  double right[kMaxDegree + 1] = {};
  ndu[0][0] = 1.0;
  for (std::size_t j = 1; j <= p; ++j) {
    left[j] = u - U[i + 1 - j];
    right[j] = U[i + j] - u;
    double saved = 0.0;
    for (std::size_t r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      const double temp = ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (std::size_t r = 0; r <= p; ++r) out.value[r] = ndu[r][p];
  if (with == WithDerivs::Yes) {
    for (std::size_t r = 0; r <= p; ++r) {
      double d = 0.0;
      if (r >= 1) d += ndu[r - 1][p - 1] / ndu[p][r - 1];
      if (r + 1 <= p) d -= ndu[r][p - 1] / ndu[p][r];
      out.deriv[r] = static_cast<double>(p) * d;
    }
  }
  return out;
}

kit::Result<BSplineCurve, KernelError> BSplineCurve::make(std::uint8_t degree, std::vector<Point3> control_points,
                                                          std::vector<double> knots,
                                                          std::optional<std::vector<double>> weights, bool closed) {
  const std::size_t n = control_points.size();
  const std::size_t p = degree;
  if (p > static_cast<std::size_t>(kMaxDegree)) {
    return kit::Err(KernelError::invalid_geometry(fmt::format(
        "BSplineCurve: derece {} desteklenen üst sınır {} üstünde (de Boor stack sınırı)", p, kMaxDegree)));
  }
  if (n <= p) {
    return kit::Err(KernelError::invalid_geometry(
        fmt::format("BSplineCurve: derece {} için en az {} kontrol noktası gerekir, {} verildi", p, p + 1, n)));
  }
  if (knots.size() != n + p + 1) {
    return kit::Err(KernelError::invalid_geometry(
        fmt::format("BSplineCurve: düz knot uzunluğu {} olmalı (n+p+1), {} verildi", n + p + 1, knots.size())));
  }
  if (weights) {
    if (weights->size() != n) {
      return kit::Err(KernelError::invalid_geometry(
          fmt::format("BSplineCurve: ağırlık sayısı {} olmalı, {} verildi", n, weights->size())));
    }
    if (auto bad = first_bad_weight(*weights)) {
      return kit::Err(KernelError::invalid_geometry(fmt::format("BSplineCurve: ağırlık[{}] = {} pozitif ve sonlu olmalı",
                                                                *bad, kit::disp((*weights)[*bad]))));
    }
  }
  BSplineCurve c;
  c.degree_ = degree;
  c.control_points_ = std::move(control_points);
  c.knots_ = std::move(knots);
  c.weights_ = std::move(weights);
  c.closed_ = closed;
  return c;
}

std::pair<double, double> BSplineCurve::range() const {
  return {knots_[degree_], knots_[control_points_.size()]};
}

CurveDerivs BSplineCurve::evaluate(double t) const {
  const std::size_t n = control_points_.size();
  const std::size_t p = degree_;
  const auto [lo, hi] = range();
  t = clamp_param(t, lo, hi);
  const std::size_t span = find_span(n - 1, p, t, knots_);
  const BasisFuns b = basis_funs_derivs(span, t, p, WithDerivs::Yes, knots_);
  Point3 a{}, ad{};
  double w = 0.0, wd = 0.0;
  for (std::size_t r = 0; r <= p; ++r) {
    const std::size_t k = span - p + r;
    const double wk = weights_ ? (*weights_)[k] : 1.0;
    a += control_points_[k] * (b.value[r] * wk);
    ad += control_points_[k] * (b.deriv[r] * wk);
    w += b.value[r] * wk;
    wd += b.deriv[r] * wk;
  }
  if (!weights_) return {a, ad};
  const Point3 c = a / w;
  return {c, (ad - c * wd) / w};
}

kit::Result<BSplineSurface, KernelError> BSplineSurface::make(std::uint8_t degree_u, std::uint8_t degree_v,
                                                              std::size_t n_u, std::size_t n_v,
                                                              std::vector<Point3> control_points,
                                                              std::vector<double> knots_u, std::vector<double> knots_v,
                                                              std::optional<std::vector<double>> weights) {
  if (degree_u > kMaxDegree || degree_v > kMaxDegree) {
    return kit::Err(KernelError::invalid_geometry(
        fmt::format("BSplineSurface: derece (u={}, v={}) desteklenen üst sınır {} üstünde (de Boor stack sınırı)",
                    degree_u, degree_v, kMaxDegree)));
  }
  // Checked product: counts come from files.
  if (n_v != 0 && n_u > std::numeric_limits<std::size_t>::max() / n_v) {
    return kit::Err(KernelError::invalid_geometry(fmt::format(
        "BSplineSurface: kontrol noktası sayısı n_u*n_v = {}*{} olmalı, {} verildi", n_u, n_v, control_points.size())));
  }
  if (control_points.size() != n_u * n_v) {
    return kit::Err(KernelError::invalid_geometry(fmt::format(
        "BSplineSurface: kontrol noktası sayısı n_u*n_v = {} olmalı, {} verildi", n_u * n_v, control_points.size())));
  }
  if (knots_u.size() != n_u + degree_u + 1) {
    return kit::Err(KernelError::invalid_geometry(
        fmt::format("BSplineSurface: knots_u uzunluğu {} olmalı, {} verildi", n_u + degree_u + 1, knots_u.size())));
  }
  if (knots_v.size() != n_v + degree_v + 1) {
    return kit::Err(KernelError::invalid_geometry(
        fmt::format("BSplineSurface: knots_v uzunluğu {} olmalı, {} verildi", n_v + degree_v + 1, knots_v.size())));
  }
  if (weights) {
    if (weights->size() != control_points.size()) {
      return kit::Err(KernelError::invalid_geometry(fmt::format("BSplineSurface: ağırlık sayısı {} olmalı, {} verildi",
                                                                control_points.size(), weights->size())));
    }
    if (auto bad = first_bad_weight(*weights)) {
      return kit::Err(KernelError::invalid_geometry(fmt::format(
          "BSplineSurface: ağırlık[{}] = {} pozitif ve sonlu olmalı", *bad, kit::disp((*weights)[*bad]))));
    }
  }
  BSplineSurface s;
  s.degree_u_ = degree_u;
  s.degree_v_ = degree_v;
  s.n_u_ = n_u;
  s.n_v_ = n_v;
  s.control_points_ = std::move(control_points);
  s.knots_u_ = std::move(knots_u);
  s.knots_v_ = std::move(knots_v);
  s.weights_ = std::move(weights);
  return s;
}

std::pair<double, double> BSplineSurface::range_u() const { return {knots_u_[degree_u_], knots_u_[n_u_]}; }
std::pair<double, double> BSplineSurface::range_v() const { return {knots_v_[degree_v_], knots_v_[n_v_]}; }

SurfaceDerivs BSplineSurface::evaluate(double u, double v) const {
  if (control_points_.empty()) return {};
  // Too few control points for the degree: the basis would index before the first point.
  if (n_u_ <= degree_u_ || n_v_ <= degree_v_) return {control_points_.front(), {}, {}};
  const std::size_t pu = degree_u_, pv = degree_v_;
  const auto [u0, u1] = range_u();
  const auto [v0, v1] = range_v();
  u = clamp_param(u, u0, u1);
  v = clamp_param(v, v0, v1);
  const std::size_t iu = find_span(n_u_ - 1, pu, u, knots_u_);
  const std::size_t iv = find_span(n_v_ - 1, pv, v, knots_v_);
  const BasisFuns bu = basis_funs_derivs(iu, u, pu, WithDerivs::Yes, knots_u_);
  const BasisFuns bv = basis_funs_derivs(iv, v, pv, WithDerivs::Yes, knots_v_);
  Point3 a{}, au{}, av{};
  double w = 0.0, wu = 0.0, wv = 0.0;
  for (std::size_t i = 0; i <= pu; ++i) {
    for (std::size_t j = 0; j <= pv; ++j) {
      const std::size_t k = (iu - pu + i) * n_v_ + (iv - pv + j);
      const Point3 P = control_points_[k];
      const double wk = weights_ ? (*weights_)[k] : 1.0;
      const double nn = bu.value[i] * bv.value[j] * wk;
      const double nu = bu.deriv[i] * bv.value[j] * wk;
      const double nv = bu.value[i] * bv.deriv[j] * wk;
      a += P * nn;
      au += P * nu;
      av += P * nv;
      w += nn;
      wu += nu;
      wv += nv;
    }
  }
  if (!weights_) return {a, au, av};
  const Point3 s = a / w;
  return {s, (au - s * wu) / w, (av - s * wv) / w};
}

kit::Vec2 BSplineSurface::project_point(Point3 p) const {
  const auto [u0, u1] = range_u();
  const auto [v0, v1] = range_v();
  double bu = u0, bv = v0;
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      const double u = u0 + i * (u1 - u0) / 8.0;
      const double v = v0 + j * (v1 - v0) / 8.0;
      const double d = (evaluate(u, v).point - p).length_squared();
      if (d < best) {
        best = d;
        bu = u;
        bv = v;
      }
    }
  }
  double u = bu, v = bv;
  for (int step = 0; step < 10; ++step) {
    const SurfaceDerivs s = evaluate(u, v);
    const Point3 r = s.point - p;
    if (r.length_squared() < 1e-24) break;
    const double a = s.du.dot(s.du), b = s.du.dot(s.dv), c = s.dv.dot(s.dv);
    const double det = a * c - b * b;
    if (std::abs(det) < 1e-24) break;
    const double gu = r.dot(s.du), gv = r.dot(s.dv);
    const double du = (b * gv - c * gu) / det;
    const double dv = (b * gu - a * gv) / det;
    u = clamp_param(u + du, u0, u1);
    v = clamp_param(v + dv, v0, v1);
    if (du * du + dv * dv < kParamStepSquared) break;
  }
  return {u, v};
}

std::vector<std::array<Point3, 2>> BSplineSurface::sample_grid(std::size_t nu, std::size_t nv) const {
  nu = std::max<std::size_t>(nu, 2);
  nv = std::max<std::size_t>(nv, 2);
  const auto [u0, u1] = range_u();
  const auto [v0, v1] = range_v();
  auto uat = [&](std::size_t i) { return u0 + static_cast<double>(i) * (u1 - u0) / static_cast<double>(nu - 1); };
  auto vat = [&](std::size_t j) { return v0 + static_cast<double>(j) * (v1 - v0) / static_cast<double>(nv - 1); };
  std::vector<std::array<Point3, 2>> out;
  out.reserve(nu * (nv - 1) + nv * (nu - 1));
  for (std::size_t i = 0; i < nu; ++i) {
    for (std::size_t j = 1; j < nv; ++j) {
      out.push_back({evaluate(uat(i), vat(j - 1)).point, evaluate(uat(i), vat(j)).point});
    }
  }
  for (std::size_t j = 0; j < nv; ++j) {
    for (std::size_t i = 1; i < nu; ++i) {
      out.push_back({evaluate(uat(i - 1), vat(j)).point, evaluate(uat(i), vat(j)).point});
    }
  }
  return out;
}

std::pair<double, double> BSplineCurve2d::range() const {
  const std::size_t p = degree;
  const std::size_t L = knots.size();
  if (L < 2 * p + 1 || L == 0) return {0.0, 0.0};
  return {knots[p], knots[L - 1 - p]};
}

kit::Vec2 BSplineCurve2d::evaluate(double t) const {
  const std::size_t n = control_points.size();
  const std::size_t p = degree;
  if (p >= n || p > static_cast<std::size_t>(kMaxDegree)) return {};
  if (knots.size() < n + p + 1) return {};
  if (weights && weights->size() < n) return {};
  t = clamp_param(t, knots[p], knots[n]);
  std::size_t k = p;
  while (k + 1 < n + 1 && t >= knots[k + 1]) ++k;
  k = std::min(k, n - 1);
  struct H { double x, y, w; };
  H d[kMaxDegree + 1];
  for (std::size_t j = 0; j <= p; ++j) {
    const std::size_t idx = k - p + j;
    const double w = weights ? (*weights)[idx] : 1.0;
    d[j] = {control_points[idx].x * w, control_points[idx].y * w, w};
  }
  for (std::size_t r = 1; r <= p; ++r) {
    for (std::size_t j = p; j >= r; --j) {
      const std::size_t i = k - p + j;
      const double den = knots[i + p - r + 1] - knots[i];
      const double alpha = std::abs(den) < kTinyDenominator ? 0.0 : (t - knots[i]) / den;
      d[j] = {alpha * d[j].x + (1 - alpha) * d[j - 1].x, alpha * d[j].y + (1 - alpha) * d[j - 1].y,
              alpha * d[j].w + (1 - alpha) * d[j - 1].w};
    }
  }
  const H res = d[p];
  if (!weights) return {res.x, res.y};
  if (std::abs(res.w) < kTinyDenominator) return {};
  return {res.x / res.w, res.y / res.w};
}

}  // namespace hovik::geom
