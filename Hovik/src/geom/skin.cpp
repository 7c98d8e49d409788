#include <hovik/geom/skin.hpp>
#include <hovik/tolerance.hpp>

#include <algorithm>
#include <cmath>

namespace hovik::geom {

std::optional<std::vector<double>> chord_length_params(std::span<const Point3> points) {
  const std::size_t n = points.size();
  if (n <= 1) return std::nullopt;
  std::vector<double> cum(n, 0.0);
  for (std::size_t i = 1; i < n; ++i) cum[i] = cum[i - 1] + points[i].distance(points[i - 1]);
  const double total = cum.back();
  if (!(total > kZeroLength)) return std::nullopt;
  for (double& c : cum) c /= total;
  cum.back() = 1.0;
  return cum;
}

std::vector<double> averaging_knots(std::span<const double> t, std::size_t p) {
  const std::size_t n = t.size();
  std::vector<double> U(n + p + 1, 0.0);
  for (std::size_t j = 1; j + p < n; ++j) {
    double sum = 0.0;
    for (std::size_t i = j; i < j + p; ++i) sum += t[i];
    U[j + p] = sum / static_cast<double>(p);
  }
  for (std::size_t k = n; k <= n + p; ++k) U[k] = 1.0;
  return U;
}

std::optional<std::vector<Point3>> solve_collocation(std::span<const Point3> points, std::span<const double> params,
                                                     std::size_t p, std::span<const double> U) {
  const std::size_t n = points.size();
  if (n == 0 || params.size() != n || U.size() != n + p + 1 || p > static_cast<std::size_t>(kMaxDegree)) {
    return std::nullopt;
  }
  std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
  std::vector<Point3> b(points.begin(), points.end());
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t s = find_span(n - 1, p, params[i], U);
    const BasisFuns N = basis_funs_derivs(s, params[i], p, WithDerivs::No, U);
    for (std::size_t r = 0; r <= p; ++r) A[i][s - p + r] = N.value[r];
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t k = i;
    for (std::size_t r = i + 1; r < n; ++r) {
      if (std::abs(A[r][i]) > std::abs(A[k][i])) k = r;
    }
    if (std::abs(A[k][i]) < kPivotFloor) return std::nullopt;
    std::swap(A[i], A[k]);
    std::swap(b[i], b[k]);
    for (std::size_t r = i + 1; r < n; ++r) {
      const double f = A[r][i] / A[i][i];
      if (f == 0.0) continue;
      for (std::size_t c = i; c < n; ++c) A[r][c] -= f * A[i][c];
      b[r] -= b[i] * f;
    }
  }
  std::vector<Point3> x(n);
  for (std::size_t r = n; r-- > 0;) {
    Point3 acc = b[r];
    for (std::size_t c = r + 1; c < n; ++c) acc -= x[c] * A[r][c];
    x[r] = acc / A[r][r];
  }
  return x;
}

kit::Result<InterpolatedCurve, KernelError> interpolate_curve(std::span<const Point3> points) {
  const std::size_t n = points.size();
  if (n < 2) return kit::Err(KernelError::invalid_geometry("interpolate_curve: en az 2 nokta gerekir"));
  const auto t = chord_length_params(points);
  if (!t) return kit::Err(KernelError::invalid_geometry("interpolate_curve: parametre üretilemedi (çakışık noktalar)"));
  const std::size_t p = std::min<std::size_t>(n - 1, 3);
  std::vector<double> U = averaging_knots(*t, p);
  auto cps = solve_collocation(points, *t, p, U);
  if (!cps) return kit::Err(KernelError::invalid_geometry("interpolate_curve: kollocation sistemi tekil"));
  return InterpolatedCurve{std::move(*cps), static_cast<std::uint8_t>(p), std::move(U)};
}

namespace {

kit::Result<SkinnedSurface, KernelError> skin(std::span<const std::vector<Point3>> input, std::size_t row_count,
                                              double h, std::uint32_t isolines) {
  std::vector<std::vector<Point3>> rows;
  const std::size_t m = std::min(row_count, input.size());
  for (std::size_t i = 0; i < m; ++i) {
    std::vector<Point3> row = input[i];
    for (Point3& p : row) p.z += static_cast<double>(i) * h;
    rows.push_back(std::move(row));
  }
  auto fail = [](const char* msg) { return kit::Err(KernelError::invalid_geometry(msg)); };
  if (m < 2) return fail("skin_surface: en az 2 satır (eğri) gerekir");
  const std::size_t n = rows[0].size();
  if (n < 2) return fail("skin_surface: her satırda en az 2 nokta gerekir");
  for (const auto& r : rows) {
    if (r.size() != n) return fail("skin_surface: tüm satırlar eşit sayıda nokta taşımalı");
  }
  const std::size_t pu = std::min<std::size_t>(n - 1, 3), pv = std::min<std::size_t>(m - 1, 3);
  std::vector<double> u_params(n, 0.0);
  for (const auto& r : rows) {
    const auto t = chord_length_params(r);
    if (!t) return fail("skin_surface: bir satırda parametre üretilemedi (çakışık/az nokta)");
    for (std::size_t k = 0; k < n; ++k) u_params[k] += (*t)[k];
  }
  for (double& u : u_params) u /= static_cast<double>(m);
  const std::vector<double> U = averaging_knots(u_params, pu);
  std::vector<std::vector<Point3>> row_cps;
  for (const auto& r : rows) {
    auto cps = solve_collocation(r, u_params, pu, U);
    if (!cps) return fail("skin_surface: u-interpolasyon sistemi tekil (chord'lar dejenere)");
    row_cps.push_back(std::move(*cps));
  }
  std::vector<Point3> firsts;
  for (const auto& r : rows) firsts.push_back(r.front());
  const auto v_params = chord_length_params(firsts);
  if (!v_params) return fail("skin_surface: satır temsilci noktaları çakışık — v-parametresi üretilemez");
  const std::vector<double> V = averaging_knots(*v_params, pv);
  std::vector<Point3> net(n * m);
  for (std::size_t c = 0; c < n; ++c) {
    std::vector<Point3> column;
    for (std::size_t r = 0; r < m; ++r) column.push_back(row_cps[r][c]);
    auto cps = solve_collocation(column, *v_params, pv, V);
    if (!cps) return fail("skin_surface: v-interpolasyon sistemi tekil (satırlar çakışık olabilir)");
    for (std::size_t r = 0; r < m; ++r) net[c * m + r] = (*cps)[r];
  }
  KIT_TRY_ASSIGN(BSplineSurface surface, BSplineSurface::make(static_cast<std::uint8_t>(pu), static_cast<std::uint8_t>(pv),
                                                             n, m, net, U, V, std::nullopt));
  SkinnedSurface out;
  out.u_degree = static_cast<std::uint8_t>(pu);
  out.v_degree = static_cast<std::uint8_t>(pv);
  out.u_count = static_cast<std::uint32_t>(n);
  out.v_count = static_cast<std::uint32_t>(m);
  out.control_points = std::move(net);
  out.u_knots = U;
  out.v_knots = V;
  out.u_isolines = out.v_isolines = std::max<std::uint32_t>(isolines, 2);
  out.wireframe = surface.sample_grid(out.u_isolines, out.v_isolines);
  return out;
}

}  // namespace

kit::Result<SkinnedSurface, std::string> skin_surface(std::span<const std::vector<Point3>> rows, std::size_t row_count,
                                                      double height_step, std::uint32_t isolines) {
  return skin(rows, row_count, height_step, isolines).map_error([](const KernelError& e) { return e.to_string(); });
}

}  // namespace hovik::geom
