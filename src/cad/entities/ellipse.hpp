#pragma once
// Full ellipses and elliptical arcs in the XY plane.
//
// The point at ellipse parameter t is center + a cos t u + b sin t v, with a = |major_axis|,
// b = ratio a, u the major-axis direction and v = u turned a quarter counter-clockwise.
// Parameters are the angle before the affine squash, not polar angles of the point.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/geometry.hpp>

#include <array>

namespace orvo::cad::entities {

class Ellipse final : public EntityBase<Ellipse> {
 public:
  static constexpr int kChords = 64;  // drawing and crossing tests sample 65 points

  Point2 center;
  Point2 major_axis{1.0, 0.0};  // centre to the end of the major axis
  double ratio = 1.0;           // minor over major
  double start_param = 0.0;     // radians
  double end_param = kTwoPi;

  Ellipse() = default;
  Ellipse(EntityId id, Point2 center, Point2 major_axis, double ratio, double start_param, double end_param);

  // | |end - start| - 2 pi | < 0.001.
  bool is_full() const;
  Point2 point_at(double t) const;
  // The 65 samples of the drawn curve: 0..2 pi for a full ellipse, otherwise from start_param over
  // end - start (plus 2 pi when that is not positive).
  std::array<Point2, kChords + 1> sample() const;

  // The box holds the whole drawn curve, for arcs too.
  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Ellipse"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  // Normalised radial distance: hit when tolerance >= max(a, b) |r - 1|. Arcs are picked like
  // their full ellipse; a flattened ellipse (an axis of zero length) is picked as its segment.
  bool hit_test(Point2 p, double tolerance) const override;
  // Centre, then the quadrants at parameters 0, pi/2, pi, 3pi/2 of the whole ellipse (arcs too).
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  // 0 centre; 1 and 3 the major axis (the minor length kept); 2 and 4 the minor axis, swapping the
  // axes when dragged beyond the major length. Indices above 4 are refused.
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  // Reflects centre and axis; an arc's range becomes (-end, -start).
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
