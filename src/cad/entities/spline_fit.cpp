// Spline::fit_control_points: interpolation of the fit points by chord-length parameters.

#include <orvo/cad/entities/spline.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvo::cad::entities {

namespace {

constexpr double kTinyLength = 1e-12;  // chord lengths and knot gaps at or below this abandon a fit
constexpr double kTinyBasis = 1e-14;   // basis-recurrence denominators below this drop their term
constexpr double kTinyPivot = 1e-12;

// One equation: coefficients on the columns first .. first + values.size() - 1, with the x and
// y right-hand sides.
struct SparseRow {
  std::size_t first = 0;
  std::vector<double> values;
  Point2 rhs;
};

// Gaussian elimination with partial pivoting over the band the rows occupy; none when a pivot
// falls below kTinyPivot. Skipping the zeros outside the band changes no result, and keeps a
// long fit-point list (as a damaged file may hold) from needing a square matrix.
std::optional<std::vector<Point2>> solve(const std::vector<SparseRow>& rows) {
  const std::size_t n = rows.size();
  std::size_t below = 0, above = 0;  // lower and upper bandwidths
  for (std::size_t r = 0; r < n; ++r) {
    if (rows[r].values.empty()) continue;
    const std::size_t last = rows[r].first + rows[r].values.size() - 1;
    if (last >= n) return std::nullopt;
    if (rows[r].first < r) below = std::max(below, r - rows[r].first);
    if (last > r) above = std::max(above, last - r);
  }
  // Row swaps widen the upper band by the lower one.
  const std::size_t reach = below + above;
  const std::size_t width = below + reach + 1;
  std::vector<double> band(n * width, 0.0);
  std::vector<Point2> rhs(n);
  const auto at = [&](std::size_t r, std::size_t c) -> double& { return band[r * width + (c + below - r)]; };
  for (std::size_t r = 0; r < n; ++r) {
    for (std::size_t j = 0; j < rows[r].values.size(); ++j) at(r, rows[r].first + j) = rows[r].values[j];
    rhs[r] = rows[r].rhs;
  }
  for (std::size_t col = 0; col < n; ++col) {
    const std::size_t last_row = std::min(n - 1, col + below);
    const std::size_t last_col = std::min(n - 1, col + reach);
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r <= last_row; ++r) {
      if (std::abs(at(r, col)) > std::abs(at(pivot, col))) pivot = r;
    }
    if (!(std::abs(at(pivot, col)) >= kTinyPivot)) return std::nullopt;
    if (pivot != col) {
      for (std::size_t c = col; c <= last_col; ++c) std::swap(at(pivot, c), at(col, c));
      std::swap(rhs[pivot], rhs[col]);
    }
    for (std::size_t r = col + 1; r <= last_row; ++r) {
      const double f = at(r, col) / at(col, col);
      if (f == 0.0) continue;
      for (std::size_t c = col; c <= last_col; ++c) at(r, c) -= f * at(col, c);
      rhs[r] -= rhs[col] * f;
    }
  }
  std::vector<Point2> x(n);
  for (std::size_t r = n; r-- > 0;) {
    Point2 acc = rhs[r];
    for (std::size_t c = r + 1; c <= std::min(n - 1, r + reach); ++c) acc -= x[c] * at(r, c);
    x[r] = acc / at(r, r);
  }
  return x;
}

// The span g with knots[g] <= t < knots[g + 1], for last control index h and degree p.
std::size_t find_span(const std::vector<double>& knots, std::size_t h, std::size_t p, double t) {
  if (t >= knots[h + 1]) return h;
  if (t <= knots[p]) return p;
  std::size_t lo = p, hi = h + 1;
  while (hi - lo > 1) {
    const std::size_t mid = (lo + hi) / 2;
    if (t < knots[mid]) hi = mid;
    else lo = mid;
  }
  return lo;
}

// The p + 1 non-zero basis functions at t on span g (controls g - p .. g).
std::vector<double> basis_functions(const std::vector<double>& knots, std::size_t g, std::size_t p, double t) {
  std::vector<double> out(p + 1, 0.0), left(p + 1, 0.0), right(p + 1, 0.0);
  out[0] = 1.0;
  for (std::size_t j = 1; j <= p; ++j) {
    left[j] = t - knots[g + 1 - j];
    right[j] = knots[g + j] - t;
    double saved = 0.0;
    for (std::size_t r = 0; r < j; ++r) {
      const double denom = right[r + 1] + left[j - r];
      const double temp = std::abs(denom) < kTinyBasis ? 0.0 : out[r] / denom;
      out[r] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    out[j] = saved;
  }
  return out;
}

// The interpolation equation at t: the basis functions (degree p, last control index h).
SparseRow basis_row(const std::vector<double>& knots, std::size_t h, std::size_t p, double t, Point2 value) {
  const std::size_t g = find_span(knots, h, p, t);
  SparseRow row{g - p, basis_functions(knots, g, p, t), value};
  // Exact zeros at either end only widen the band.
  while (row.values.size() > 1 && row.values.back() == 0.0) row.values.pop_back();
  std::size_t lead = 0;
  while (lead + 1 < row.values.size() && row.values[lead] == 0.0) ++lead;
  row.values.erase(row.values.begin(), row.values.begin() + static_cast<std::ptrdiff_t>(lead));
  row.first += lead;
  return row;
}

bool all_finite(const std::vector<Point2>& pts) {
  return std::all_of(pts.begin(), pts.end(), [](Point2 p) { return p.is_finite(); });
}

struct Fit {
  std::uint8_t degree;
  std::vector<Point2> control_points;
  std::vector<double> knots;
};

// Cubic through every fit point with zero second derivative at both ends: m + 2 controls.
std::optional<Fit> fit_natural_cubic(const std::vector<Point2>& fit, const std::vector<double>& s) {
  const std::size_t m = fit.size();
  const double total = s.back();
  if (!(total > kTinyLength) || !std::isfinite(total)) return std::nullopt;
  for (std::size_t k = 1; k < m; ++k) {
    if (!(s[k] - s[k - 1] > kTinyLength)) return std::nullopt;
  }
  std::vector<double> knots(4, 0.0);
  for (std::size_t k = 1; k + 1 < m; ++k) knots.push_back(s[k]);
  knots.insert(knots.end(), 4, total);

  const std::size_t count = m + 2, h = m + 1;
  const double start_a = knots[4] - knots[1], start_b = knots[5] - knots[2];
  const double end_a = knots[m + 3] - knots[m], end_b = knots[m + 4] - knots[m + 1];
  if (!(start_a > kTinyLength) || !(start_b > kTinyLength) || !(end_a > kTinyLength) || !(end_b > kTinyLength)) {
    return std::nullopt;
  }
  std::vector<SparseRow> rows;
  rows.reserve(count);
  rows.push_back(basis_row(knots, h, 3, 0.0, fit[0]));
  // Zero second derivative at the start.
  rows.push_back(SparseRow{0, {1.0 / start_a, -1.0 / start_a - 1.0 / start_b, 1.0 / start_b}, Point2{}});
  for (std::size_t k = 1; k + 1 < m; ++k) rows.push_back(basis_row(knots, h, 3, s[k], fit[k]));
  // Zero second derivative at the end.
  rows.push_back(SparseRow{m - 1, {1.0 / end_a, -1.0 / end_b - 1.0 / end_a, 1.0 / end_b}, Point2{}});
  rows.push_back(basis_row(knots, h, 3, total, fit[m - 1]));

  std::optional<std::vector<Point2>> cps = solve(rows);
  if (!cps || !all_finite(*cps)) return std::nullopt;
  return Fit{3, std::move(*cps), std::move(knots)};
}

// Interpolation of degree min(m - 1, 3) with averaged knots over normalised chord lengths.
std::optional<Fit> fit_averaged(const std::vector<Point2>& fit, const std::vector<double>& s) {
  const std::size_t m = fit.size();
  const double total = s.back();
  if (!(total > kTinyLength)) return std::nullopt;
  std::vector<double> u(m);
  for (std::size_t k = 0; k < m; ++k) u[k] = s[k] / total;
  u[m - 1] = 1.0;
  const std::size_t p = std::min<std::size_t>(m - 1, 3);
  std::vector<double> knots(p + 1, 0.0);
  for (std::size_t j = 1; j + p < m; ++j) {
    double sum = 0.0;
    for (std::size_t i = j; i < j + p; ++i) sum += u[i];
    knots.push_back(sum / static_cast<double>(p));
  }
  knots.insert(knots.end(), p + 1, 1.0);

  std::vector<SparseRow> rows;
  rows.reserve(m);
  for (std::size_t k = 0; k < m; ++k) rows.push_back(basis_row(knots, m - 1, p, u[k], fit[k]));
  std::optional<std::vector<Point2>> cps = solve(rows);
  if (!cps || !all_finite(*cps)) return std::nullopt;
  return Fit{static_cast<std::uint8_t>(p), std::move(*cps), std::move(knots)};
}

}  // namespace

bool Spline::fit_control_points() {
  const std::size_t m = fit_points.size();
  if (m < 2) return false;
  std::vector<double> s(m, 0.0);
  for (std::size_t k = 1; k < m; ++k) s[k] = s[k - 1] + fit_points[k].distance(fit_points[k - 1]);

  std::optional<Fit> fit;
  if (m > 3) fit = fit_natural_cubic(fit_points, s);
  if (!fit) fit = fit_averaged(fit_points, s);
  if (!fit) return false;
  degree = fit->degree;
  control_points = std::move(fit->control_points);
  knots = std::move(fit->knots);
  weights.clear();
  samples_.clear();
  return true;
}

}  // namespace orvo::cad::entities
