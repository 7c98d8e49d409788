#pragma once
// A classic leader: a polyline whose first vertex carries an optional filled arrowhead. It holds
// no annotation content; a spline path is drawn straight and the hook line is not drawn.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

enum class LeaderPathType : std::uint8_t { Straight = 0, Spline = 1 };

class Leader final : public EntityBase<Leader> {
 public:
  std::vector<Point2> vertices;  // vertex 0 is the arrowhead end
  std::string dim_style = "STANDARD";
  bool has_arrowhead = true;
  double arrow_size = 0.0;  // 0: the text height
  LeaderPathType path_type = LeaderPathType::Straight;
  std::uint8_t aux_kind = 0;
  bool has_hookline = false;
  bool hookline_direction = true;
  double text_height = 2.5;
  double text_width = 0.0;
  std::optional<std::uint64_t> aux_value;

  Leader() = default;
  Leader(EntityId id, std::vector<Point2> points);

  // Tip, then the two base corners; none without an arrowhead.
  std::optional<std::array<Point2, 3>> arrowhead() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Leader"; }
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
