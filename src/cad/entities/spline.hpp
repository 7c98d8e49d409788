#pragma once
// Planar NURBS curves: control points, knots, optional weights and a degree, optionally with
// the fit points they were interpolated through.
//
// The default sample polyline is cached on first use and emptied by every edit made through the
// entity's operations. Callers that change control_points, knots, weights or fit_points directly
// call clear_samples() afterwards.

#include <orvo/cad/entities/entity.hpp>

#include <kit/once_cell.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orvo::cad::entities {

// Samples a NURBS curve at N + 1 evenly spaced parameters of its valid knot range (de Boor in
// homogeneous coordinates). Empty for no control points or degree 0; the control points
// themselves when the range is shorter than 1e-10. Weights are used only when there is exactly
// one per control point; knot indices beyond the list read its first or last knot. A closed
// curve gets its first sample again when the last one lies more than 0.001 from it.
std::vector<Point2> sample_nurbs_curve(std::span<const Point2> control_points, std::span<const double> weights,
                                       std::span<const double> knots, std::uint8_t degree, bool closed,
                                       std::size_t segments);

namespace detail {

// A sample list filled at most once; concurrent readers fill it once. Emptying needs exclusive
// access (only edits empty it). Copies start empty.
class SampleCache {
 public:
  SampleCache() = default;
  SampleCache(const SampleCache&) {}
  SampleCache& operator=(const SampleCache&) {
    clear();
    return *this;
  }
  const std::vector<Point2>& get_or_fill(kit::FunctionRef<std::vector<Point2>()> fill) const {
    return cell_->get_or_init(fill);
  }
  bool filled() const { return cell_->get() != nullptr; }
  void clear() { cell_ = std::make_unique<kit::OnceCell<std::vector<Point2>>>(); }

 private:
  std::unique_ptr<kit::OnceCell<std::vector<Point2>>> cell_ = std::make_unique<kit::OnceCell<std::vector<Point2>>>();
};

}  // namespace detail

class Spline final : public EntityBase<Spline> {
 public:
  std::uint8_t degree = 3;
  std::vector<Point2> control_points;
  std::vector<double> knots;            // normally control count + degree + 1 values
  std::vector<double> weights;          // one per control point, or empty for a non-rational curve
  std::vector<Point2> fit_points;       // may be empty
  bool closed = false;                  // the sample polyline returns to its first point
  bool control_vertex_mode = false;     // grips are control points even when fit points exist

  Spline() = default;

  // min(max(8 n, 16), 256) segments for n control points.
  static std::size_t default_segment_count(std::size_t control_count);

  // The cached default sample polyline, filled on first use.
  const std::vector<Point2>& samples() const;
  bool samples_filled() const { return samples_.filled(); }
  void clear_samples() { samples_.clear(); }

  // The samples for a view that tolerates `chord_error` world units between curve and chord: the
  // cached list, or a fresh one of up to 3000 segments when the cache is too coarse.
  std::vector<Point2> display_points(double chord_error) const;

  // Recomputes degree, control points and knots from the fit points (cubic with natural ends for
  // more than three points, else an interpolation of degree min(m - 1, 3)); empties weights and
  // the cache. False, with nothing changed, for fewer than two fit points or a failed solve.
  bool fit_control_points();

  // The box of the control points, else of the fit points, else (0, 0, 0, 0).
  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Spline"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Euclidean distance to the display polyline sampled at a chord error of half the tolerance.
  bool hit_test(Point2 p, double tolerance) const override;
  // Control points (Node), then the samples' first and last points (Endpoint) and middle
  // sample (Midpoint).
  std::vector<SnapPoint> snap_points() const override;
  // The control points when control_vertex_mode is set or there are fewer than two fit points,
  // else the fit points; all Node.
  std::vector<SnapPoint> grip_points() const override;
  // A fit-point grip refits the curve; a control-point grip drops the fit points for good.
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;

 private:
  detail::SampleCache samples_;
};

}  // namespace orvo::cad::entities
