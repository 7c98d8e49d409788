#pragma once
// Multiline text: formatted content anchored at an insertion point by one of nine attachment
// points, optionally wrapped to a reference width, split into columns and backed by a mask.
// Bounds, hit test and the mask share the text box of text_utils::estimate_text_box.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

enum class MTextDirection : std::uint8_t { LeftToRight = 1, TopToBottom = 3, ByStyle = 5 };

class MText final : public EntityBase<MText> {
 public:
  // Fields in record order (the snapshot stores them positionally); properties and id live in
  // the base.
  bool break_long_words = false;
  Point2 position;
  double height = 2.5;
  double width = 0.0;            // reference width; <= 0: no wrapping
  std::uint8_t attachment = 1;   // 1 top left ... 9 bottom right
  MTextDirection direction = MTextDirection::LeftToRight;
  std::string content;
  std::string style = "STANDARD";
  std::string font;              // overrides the style's font; empty: the style name is the key
  double width_factor = 1.0;     // <= 0 counts as 1
  double rotation = 0.0;         // degrees
  std::int16_t line_spacing_style = 1;  // 1 at least, 2 exactly
  double line_spacing_factor = 1.0;
  std::uint8_t column_type = 0;  // 0 no columns
  std::uint32_t column_count = 1;
  double column_width = 0.0;
  double column_gutter = 0.0;
  std::vector<double> column_heights;
  double defined_height = 0.0;
  std::uint8_t background_fill = 0;  // bit 0: use the mask colour index
  std::int16_t bg_fill_color = 0;
  std::optional<std::uint32_t> bg_fill_true_color;  // 0xRRGGBB, wins over the index
  double bg_fill_scale = 1.5;
  std::int32_t bg_fill_transparency = 0;

  MText() = default;
  MText(EntityId id, Point2 at, double text_height, std::string text);

  // The placed text box in the text's own frame (origin at position, x along the text).
  struct LocalBox {
    double min_x = 0.0, max_x = 0.0, min_y = 0.0, max_y = 0.0;
  };
  // The box of size (w, h) placed by the attachment point.
  LocalBox place_box(double w, double h) const;
  // A frame point in drawing coordinates.
  Point2 to_world(double x, double y) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "MText"; }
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
