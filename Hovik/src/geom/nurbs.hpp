#pragma once
// Free-form geometry: B-spline (optionally rational) curves and surfaces.
//
// Both types are built only through their validating factories (`make`), so evaluation can rely on
// consistent lengths and a degree of at most kMaxDegree; after construction they are immutable
// except for moving control points in place (rigid motions, mirrors), which keeps every length.
// Evaluation clamps its parameters into the valid range [U[p], U[n]] and allocates nothing.
// Knot vectors are not checked for monotonicity; a reversed or decreasing vector evaluates to
// something finite-or-NaN, never out of bounds.

#include <hovik/geom/frame.hpp>
#include <hovik/kernel_error.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace hovik::geom {

inline constexpr int kMaxDegree = 7;

struct SurfaceDerivs {
  Point3 point;  // S(u, v)
  Point3 du;     // dS/du
  Point3 dv;     // dS/dv
};

struct CurveDerivs {
  Point3 point;  // C(t)
  Point3 deriv;  // C'(t)
};

// Knot span i (p <= i <= n) with U[i] <= u < U[i+1]; n when u >= U[n+1], p when u <= U[p].
// `n` is the index of the last control point (count - 1). Requires knots.size() >= n + 2.
std::size_t find_span(std::size_t n, std::size_t p, double u, std::span<const double> knots);

struct BasisFuns {
  std::array<double, kMaxDegree + 1> value{};  // N(i-p..i, p)(u)
  std::array<double, kMaxDegree + 1> deriv{};  // their first derivatives (zero unless asked for)
};
enum class WithDerivs : std::uint8_t { No, Yes };
// Non-vanishing basis functions of span i at u (triangular table; fixed arrays). p <= kMaxDegree.
BasisFuns basis_funs_derivs(std::size_t span, double u, std::size_t p, WithDerivs with, std::span<const double> knots);

class BSplineCurve {
 public:
  // Checks: degree <= 7, count > degree, knots = count + degree + 1, weights (if any) one per
  // control point, each positive and finite. Errors are InvalidGeometry with the Turkish texts.
  [[nodiscard]] static kit::Result<BSplineCurve, KernelError> make(std::uint8_t degree, std::vector<Point3> control_points,
                                                                   std::vector<double> knots,
                                                                   std::optional<std::vector<double>> weights, bool closed);

  std::uint8_t degree() const { return degree_; }
  std::span<const Point3> control_points() const { return control_points_; }
  std::span<Point3> control_points_mut() { return control_points_; }  // positions only, never the count
  std::span<const double> knots() const { return knots_; }
  const std::optional<std::vector<double>>& weights() const { return weights_; }
  bool closed() const { return closed_; }
  bool rational() const { return weights_.has_value(); }

  // [U[p], U[n]].
  std::pair<double, double> range() const;
  CurveDerivs evaluate(double t) const;

  bool operator==(const BSplineCurve&) const = default;

 private:
  BSplineCurve() = default;
  std::uint8_t degree_ = 0;
  std::vector<Point3> control_points_;
  std::vector<double> knots_;
  std::optional<std::vector<double>> weights_;
  bool closed_ = false;
};

class BSplineSurface {
 public:
  // Control points with u the slow index: point (i, j) at i*n_v + j. Checks: both degrees <= 7,
  // count = n_u*n_v, knot counts n + degree + 1, weights one per point, positive and finite.
  // Unlike the curve, n_u > degree_u is not required (such a surface evaluates to its first point).
  [[nodiscard]] static kit::Result<BSplineSurface, KernelError> make(std::uint8_t degree_u, std::uint8_t degree_v,
                                                                     std::size_t n_u, std::size_t n_v,
                                                                     std::vector<Point3> control_points,
                                                                     std::vector<double> knots_u,
                                                                     std::vector<double> knots_v,
                                                                     std::optional<std::vector<double>> weights);

  std::uint8_t degree_u() const { return degree_u_; }
  std::uint8_t degree_v() const { return degree_v_; }
  std::size_t n_u() const { return n_u_; }
  std::size_t n_v() const { return n_v_; }
  std::span<const Point3> control_points() const { return control_points_; }
  std::span<Point3> control_points_mut() { return control_points_; }
  std::span<const double> knots_u() const { return knots_u_; }
  std::span<const double> knots_v() const { return knots_v_; }
  const std::optional<std::vector<double>>& weights() const { return weights_; }

  std::pair<double, double> range_u() const;
  std::pair<double, double> range_v() const;
  SurfaceDerivs evaluate(double u, double v) const;
  // Closest parameters to p: 9x9 grid start, then at most 10 Gauss-Newton steps; result (u, v)
  // inside the valid range (as kit::Vec2: x = u, y = v). Never fails.
  kit::Vec2 project_point(Point3 p) const;
  // Isoline wireframe: nu*(nv-1) constant-u segments, then nv*(nu-1) constant-v segments.
  // nu, nv >= 2.
  std::vector<std::array<Point3, 2>> sample_grid(std::size_t nu, std::size_t nv) const;

  bool operator==(const BSplineSurface&) const = default;

 private:
  BSplineSurface() = default;
  std::uint8_t degree_u_ = 0, degree_v_ = 0;
  std::size_t n_u_ = 0, n_v_ = 0;
  std::vector<Point3> control_points_;
  std::vector<double> knots_u_, knots_v_;
  std::optional<std::vector<double>> weights_;
};

// The 2D B-spline of parameter-space curves: de Boor evaluation (Curve2d).
struct BSplineCurve2d {
  std::vector<kit::Vec2> control_points;
  std::vector<double> knots;
  std::optional<std::vector<double>> weights;
  std::uint8_t degree = 0;

  // [U[p], U[L-1-p]] with L the knot count; (0, 0) when the vector is too short.
  std::pair<double, double> range() const;
  // (0, 0) when degree >= count, or on inconsistent vectors; never reads out of bounds.
  kit::Vec2 evaluate(double t) const;

  bool operator==(const BSplineCurve2d&) const = default;
};

}  // namespace hovik::geom
