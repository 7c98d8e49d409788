#pragma once
// Single-line text. Only the record and the operations the document layer needs are here; font
// measurement and glyph drawing come with the text and font services.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::cad::entities {

enum class TextHAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class TextVAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// The frame of a text: origin, rotation (radians) and the box in the text's own axes.
struct TextFrame {
  Point2 origin;
  double angle = 0.0;
  double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
};

class Text final : public EntityBase<Text> {
 public:
  std::string value;
  std::string style = "STANDARD";
  Point2 insertion;
  std::optional<Point2> alignment_point;
  double height = 2.5;
  double rotation = 0.0;  // degrees
  double width_factor = 1.0;
  double oblique_angle = 0.0;
  TextHAlign halign = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Baseline;
  bool no_alignment = false;
  std::uint16_t generation_flags = 0;  // 2 mirrored in X, 4 upside down
  std::uint16_t style_code = 0;

  Text() = default;
  Text(EntityId id, std::string text, Point2 at, double text_height);

  // Aligned or Fit with a second point more than 1e-9 away from the insertion point.
  bool is_two_point() const;
  // The frame with a width estimated from the character count.
  TextFrame frame() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Text"; }
  std::uint64_t cache_key() const override;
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
