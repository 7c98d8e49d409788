#pragma once
// The dimension record. Measurement and text formatting live in the document layer
// (orvo/core/document/dimension_text.hpp); drawing and the full geometry come with the dimension
// renderers. The geometric and text hit tests here are simple stand-ins over the definition points.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace orvo::cad::entities {

enum class DimensionKind : std::uint8_t {
  Rotated = 0,
  Aligned = 1,
  Angular = 2,
  Diametric = 3,
  Radial = 4,
  Angular3Point = 5,
  Ordinate = 6,
  ArcLength = 8,
};

class Dimension final : public EntityBase<Dimension> {
 public:
  DimensionKind kind = DimensionKind::Rotated;
  Point2 dim_line_point;   // d
  Point2 arc_point;        // angular: (0, 0) = unset
  double rotation = 0.0;   // degrees
  Point2 ext1, ext2;       // p1, p2
  Point2 third;            // c: centre or vertex
  std::optional<double> stored_measurement;  // ordinate only
  bool ordinate_x = false;
  bool radial_to_ext1 = false;
  std::string user_text;
  std::string style_name;
  std::string block_name;
  // Dimension-style overrides by DXF group code, as read from the extended data.
  std::map<std::int16_t, double> style_overrides;
  bool inspection = false;
  std::optional<std::string> inspection_label;
  std::optional<std::string> inspection_rate;
  double text_height = 2.5;
  double text_position_x = 0.0;
  double text_position_y = 0.0;
  bool text_box_valid = false;
  double text_half_width = 0.0;
  double text_half_height = 0.0;
  std::array<double, 4> style_values{2.5, 2.5, 1.25, 0.625};
  std::array<std::uint32_t, 2> text_stats{1, 1};

  Dimension() = default;
  explicit Dimension(EntityId id, DimensionKind dimension_kind = DimensionKind::Rotated);

  // Stand-in geometric test: near the dimension line or an extension line (square tolerance).
  bool hit_test_geometry(Point2 p, double tolerance) const;
  // Stand-in text test: inside the text box around the text position.
  bool hit_test_text(Point2 p) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
  std::uint64_t cache_key() const override;
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override { return hit_test_geometry(p, tolerance); }
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;

 private:
  template <class F>
  void for_each_point(F&& f) {
    f(dim_line_point);
    f(ext1);
    f(ext2);
    f(third);
    if (arc_point.x != 0.0 || arc_point.y != 0.0) f(arc_point);
  }
};

}  // namespace orvo::cad::entities
