#pragma once
// The dimension record: one kind for every dimension, told apart by `kind`. Measurement and text
// formatting live in the document layer (orvo/core/document/dimension_text.hpp); the world
// geometry, text size, style application, painting and picking in dimension/.
//
// Point roles: `dim_line_point` is the definition point (a point of the dimension line for linear
// kinds; the circle point for radius and diameter; the feature for ordinates); `third` is the
// centre or vertex; the text position (text_position_x, text_position_y) of (0, 0) means automatic
// placement. `rotation` is the direction of a linear dimension's line in degrees and
// `text_rotation` the text angle (0 = follow the dimension).

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::core::document {
struct DimensionStyle;
}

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
inline constexpr DimensionKind kLinearDimension = DimensionKind::Rotated;

enum class InspectionShape : std::uint8_t { Round = 0, Angular = 1, None = 2 };

// Drawn form of an imported dimension, item by item.
struct DimensionGraphicText {
  std::string text;
  double x = 0.0, y = 0.0;
  double height = 0.0;    // <= 0: the larger of the dimension's text height and 2.5
  double rotation = 0.0;  // radians
  bool operator==(const DimensionGraphicText&) const = default;
};
struct DimensionGraphicChain {
  std::vector<Point2> points;
  bool operator==(const DimensionGraphicChain&) const = default;
};
struct DimensionGraphicPolygon {
  std::vector<Point2> points;
  bool operator==(const DimensionGraphicPolygon&) const = default;
};
using DimensionGraphic = std::variant<DimensionGraphicText, DimensionGraphicChain, DimensionGraphicPolygon>;

class Dimension final : public EntityBase<Dimension> {
 public:
  DimensionKind kind = DimensionKind::Rotated;
  Point2 dim_line_point;   // definition point
  Point2 arc_point;        // angular: (0, 0) = unset; kept for export
  double rotation = 0.0;   // degrees: direction of a linear dimension's line
  double text_rotation = 0.0;  // degrees; 0 = follow the dimension
  Point2 ext1, ext2;
  Point2 third;            // centre or vertex
  std::optional<double> stored_measurement;  // measurement stored with the dimension
  bool ordinate_x = false;
  bool radial_to_ext1 = false;
  std::string user_text;   // "<>" stands for the measured value; empty = measured value alone
  std::string style_name;
  std::string block_name;
  // Dimension-style overrides by DXF group code, as read from the extended data.
  std::map<std::int16_t, double> style_overrides;
  bool inspection = false;
  InspectionShape inspection_shape = InspectionShape::Round;
  std::optional<std::string> inspection_label;
  std::optional<std::string> inspection_rate;
  double leader_length = 0.0;
  double text_height = 2.5;
  double arrow_size = 2.5;
  double ext_line_extension = 1.25;
  double ext_line_offset = 0.625;
  std::optional<std::uint8_t> text_color, dim_line_color, ext_line_color;
  bool suppress_ext1 = false, suppress_ext2 = false;
  bool text_inside = false, text_outside = false;  // carried from import
  bool flip_arrow_1 = false, flip_arrow_2 = false;
  double text_position_x = 0.0;
  double text_position_y = 0.0;
  // Known text half extents (text_half_width, text_half_height) while text_box_valid.
  bool text_box_valid = false;
  double text_half_width = 0.0;
  double text_half_height = 0.0;
  std::optional<std::uint32_t> text_char_count;
  std::vector<std::pair<Point2, Point2>> extra_segments;
  // Gaps cut into the extension and dimension lines where other lines cross them; each a segment
  // lying on the line it interrupts. They move with the dimension.
  std::vector<std::pair<Point2, Point2>> breaks;
  bool jogged = false;
  Point2 jog_center;
  double jog_angle = 0.7853981633974483;  // radians, kept for export
  bool arc_has_leader = false;
  bool text_moved = false;
  std::uint16_t raw_dim_type = 0;
  std::vector<DimensionGraphic> graphics;
  std::array<double, 4> style_values{2.5, 2.5, 1.25, 0.625};
  std::array<std::uint32_t, 2> text_stats{1, 1};

  Dimension() = default;
  explicit Dimension(EntityId id, DimensionKind dimension_kind = DimensionKind::Rotated);
  // A linear dimension whose line runs at 0 or 90 degrees, whichever the line point suggests.
  static Dimension new_linear_auto(EntityId id, Point2 line_point, Point2 p1, Point2 p2);

  Point2 text_midpoint() const { return {text_position_x, text_position_y}; }
  void set_text_midpoint(Point2 p) {
    text_position_x = p.x;
    text_position_y = p.y;
  }
  // Both coordinates of the text position below 1e-9 in magnitude.
  bool text_is_automatic() const;
  std::optional<std::pair<double, double>> text_half_extents() const;
  // The text grip's point: the stored position, else a kind-dependent default.
  Point2 text_grip_point() const;

  // Picking against the full geometry; the style adds arrowheads and its sizes.
  bool hit_test_with_style(Point2 p, double tolerance, const core::document::DimensionStyle* style) const;
  // Whether p lies in the text box centred on `centre` (text_rotation turns it).
  bool text_box_contains(Point2 p, Point2 centre) const;
  // Copies the style's sizes, suppress flags and name; prefix/suffix become the override when empty.
  void apply_style(const core::document::DimensionStyle& style);

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
  std::uint64_t cache_key() const override;
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override { return hit_test_with_style(p, tolerance, nullptr); }
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override;
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;

 private:
  bool has_center() const;
  void paint_angular(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                     core::paint::Stroke stroke) const;
  template <class F>
  void for_each_point(F&& f) {
    f(dim_line_point);
    f(ext1);
    f(ext2);
    f(third);
    for (auto& [a, b] : breaks) {
      f(a);
      f(b);
    }
  }
};

}  // namespace orvo::cad::entities
