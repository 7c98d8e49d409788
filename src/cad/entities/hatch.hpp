#pragma once
// A hatch: closed boundary loops filled with a solid colour, a gradient or families of pattern
// lines. Regions (outer polygons with their islands) are rebuilt from the loops on every draw and
// hit test; only the box is cached, by the importers, until the next change.
//
// Drawing fills solid and gradient regions and outlines pattern regions; the pattern line field
// itself is drawn by the hatch pattern renderer.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/pattern_line.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orvo::cad::entities {

struct HatchVertex {
  double x = 0.0, y = 0.0;
  double bulge = 0.0;  // of the segment starting here; |b| <= 1e-10 is straight
  bool operator==(const HatchVertex&) const = default;
};

namespace hatch_edge {
struct Line {
  Point2 start, end;
  bool operator==(const Line&) const = default;
};
struct CircularArc {
  Point2 center;
  double radius = 0.0;
  double start_angle = 0.0, end_angle = 0.0;  // degrees
  bool counter_clockwise = true;
  bool operator==(const CircularArc&) const = default;
};
struct EllipticArc {
  Point2 center;
  Point2 major_axis;  // relative to the center
  double ratio = 1.0;
  double start_angle = 0.0, end_angle = 0.0;  // degrees from the major axis
  bool counter_clockwise = true;
  bool operator==(const EllipticArc&) const = default;
};
struct Spline {
  std::vector<double> knots;
  std::vector<Point2> control_points;
  std::vector<Point2> fit_points;
  std::uint32_t degree = 3;
  bool operator==(const Spline&) const = default;
};
}  // namespace hatch_edge

using HatchEdge = std::variant<hatch_edge::Line, hatch_edge::CircularArc, hatch_edge::EllipticArc, hatch_edge::Spline>;

struct HatchLoop {
  std::vector<HatchEdge> edges;       // used when vertices is empty
  std::vector<HatchVertex> vertices;  // a polyline loop
  std::uint32_t path_type = 0;        // bit 0: external loop
  bool is_closed = true;
  bool operator==(const HatchLoop&) const = default;

  // The loop as points: polyline vertices with their arcs sampled, or the edges in turn.
  std::vector<Point2> to_points() const;
};

struct HatchGradientFill {
  std::string name = "LINEAR";
  double angle = 0.0;  // radians
  bool one_color = false;
  double tint = 0.0;
  double centered = 0.0;
  std::uint32_t color1 = 0xFF000000, color2 = 0xFFFFFFFF;  // red in the lowest byte
  bool operator==(const HatchGradientFill&) const = default;
};

// One outer polygon and its islands.
struct HatchRegion {
  std::vector<Point2> outer;
  std::vector<std::vector<Point2>> holes;
};

// Points of a bulged segment as the hatch samples it (both ends included).
std::vector<Point2> bulge_arc_points(Point2 a, Point2 b, double bulge);

class Hatch final : public EntityBase<Hatch> {
 public:
  std::string pattern_name;
  bool solid_fill = false;
  bool associative = false;
  std::vector<EntityId> boundary_ids;
  bool extra_flag = false;
  std::vector<HatchLoop> loops;
  std::uint8_t style = 0;  // island style: 0 normal, 1 outer, 2 ignore
  std::uint8_t pattern_type = 1;
  double pattern_angle = 0.0;  // degrees
  double pattern_scale = 1.0;
  bool pattern_double = false;
  std::vector<PatternLine> pattern_lines;  // world units, already scaled and turned
  double elevation = 0.0;
  Point2 origin;
  std::optional<HatchGradientFill> gradient;
  std::optional<std::uint32_t> background_color;
  std::optional<double> pixel_size;
  std::vector<Point2> seed_points;
  std::optional<Bounds2D> cached_bounds;

  Hatch() = default;
  // Solid when the name is "SOLID" or "_SOLID" in any letter case.
  Hatch(EntityId id, std::string name);

  // Stores the box of all loop points (the zero box without points).
  void refresh_bounds();
  // Closed polygons of at least 3 points grouped into outer polygons and islands by the style.
  std::vector<HatchRegion> regions() const;
  bool is_filled() const { return solid_fill || gradient.has_value(); }

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Hatch"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
