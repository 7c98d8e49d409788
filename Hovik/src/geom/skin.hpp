#pragma once
// Global B-spline interpolation with chord-length parameters and averaged knots: a curve through
// an ordered list of points, and a surface through rows of points (every row interpolated with
// common parameters, then every column of the resulting net). Degree min(n - 1, 3) per direction;
// clamped knot vectors over [0, 1]; one dense collocation solve (partial pivoting) per curve.
// All functions are pure.

#include <hovik/geom/nurbs.hpp>
#include <hovik/kernel_error.hpp>
#include <kit/result.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hovik::geom {

// Normalised cumulative chord lengths (0 first, 1 last); none for n <= 1 or total length <= 1e-12.
std::optional<std::vector<double>> chord_length_params(std::span<const Point3> points);
// Clamped knot vector (n + p + 1 entries) by averaging p consecutive parameters; p <= 3.
std::vector<double> averaging_knots(std::span<const double> params, std::size_t degree);
// Control points interpolating `points` at `params`; none when the collocation system is singular
// (a pivot below 1e-12, e.g. two equal parameters).
std::optional<std::vector<Point3>> solve_collocation(std::span<const Point3> points, std::span<const double> params,
                                                     std::size_t degree, std::span<const double> knots);

struct InterpolatedCurve {
  std::vector<Point3> control_points;
  std::uint8_t degree = 0;
  std::vector<double> knots;
};
// Errors (InvalidGeometry): "interpolate_curve: en az 2 nokta gerekir", "interpolate_curve:
// parametre üretilemedi (çakışık noktalar)", "interpolate_curve: kollocation sistemi tekil".
[[nodiscard]] kit::Result<InterpolatedCurve, KernelError> interpolate_curve(std::span<const Point3> points);

// The skinned surface in the form of the drawing's NURBS surface record (the conversion into the
// DXF library's record happens where both libraries are visible): degrees, counts (points per
// row, number of rows), the net with u the slow index, both knot vectors, both isoline counts;
// never periodic, closed or rational. `wireframe` is the isoline grid for display.
struct SkinnedSurface {
  std::uint8_t u_degree = 0;
  std::uint8_t v_degree = 0;
  std::uint32_t u_count = 0;
  std::uint32_t v_count = 0;
  std::vector<Point3> control_points;
  std::vector<double> u_knots;
  std::vector<double> v_knots;
  std::uint32_t u_isolines = 2;
  std::uint32_t v_isolines = 2;
  std::vector<std::array<Point3, 2>> wireframe;
};

// Rows are raised by i * height_step (row i) first. Errors come back as the kernel error's display
// text ("geçersiz geometri: skin_surface: ...").
[[nodiscard]] kit::Result<SkinnedSurface, std::string> skin_surface(std::span<const std::vector<Point3>> rows,
                                                                     std::size_t row_count, double height_step,
                                                                     std::uint32_t isolines);

}  // namespace hovik::geom
