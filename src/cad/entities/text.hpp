#pragma once
// Single-line text. The entity lays out its justification frame from an estimated width and
// paints a simplified upright label; full-quality SHX and TrueType rendering belongs to the
// screen text renderer.

#include <orvo/cad/entities/entity.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orvo::cad::entities {

enum class TextHAlign : std::uint8_t { Left = 0, Center = 1, Right = 2, Aligned = 3, Middle = 4, Fit = 5 };
enum class TextVAlign : std::uint8_t { Baseline = 0, Bottom = 1, Middle = 2, Top = 3 };

// The frame of a text: origin, rotation (radians) and the box in the text's own axes (x along
// the baseline, y up), relative to the origin.
struct TextFrame {
  Point2 origin;
  double angle = 0.0;
  double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
};

class Text final : public EntityBase<Text> {
 public:
  // Fields in record order (the snapshot stores them positionally).
  std::optional<Point2> alignment_point;  // second point of justified text
  std::string value;                      // content; may hold field codes and %% codes
  std::string style = "STANDARD";
  Point2 insertion;                       // insertion point
  double height = 2.5;
  double rotation = 0.0;  // degrees
  double width_factor = 1.0;
  double oblique_angle = 0.0;  // degrees; kept, not used by layout
  std::uint16_t generation_flags = 0;  // 2 backward (mirrored in X), 4 upside down
  std::uint8_t reserved_a = 0;  // copied with the record, read by nobody here
  std::uint8_t reserved_b = 0;
  // Set when `insertion` already is the final left-baseline position (insertion resolved):
  // the frame then ignores justification, Aligned and Fit excepted.
  bool no_alignment = false;
  TextVAlign valign = TextVAlign::Baseline;
  TextHAlign halign = TextHAlign::Left;
  std::uint16_t style_code = 0;  // set by the style refresh after an import; 0: unknown style

  Text() = default;
  // Style "STANDARD", rotation 0, width factor 1, no alignment point, left baseline.
  Text(EntityId id, std::string text, Point2 at, double text_height);

  // Aligned or Fit with a second point more than 1e-9 away from the insertion point.
  bool is_two_point() const;
  // The alignment point for justified text that has one (and is not insertion-resolved), else
  // the insertion point.
  Point2 anchor() const;
  // The justification frame, its width estimated from the displayed character count.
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

// The four frame corners in world coordinates (turned by the frame angle about its origin).
std::array<Point2, 4> frame_corners(const TextFrame& f);

}  // namespace orvo::cad::entities
