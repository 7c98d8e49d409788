#pragma once
// Multileaders: leader lines from arrowheads at the annotated objects to a common landing, and
// the content at the landing. Text content is laid out horizontally, unwrapped, beside the
// landing: to the right, or to the left when the first dogleg points left. Block content is kept
// by name for the exporters; only text has a drawing of its own here.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

enum class MLeaderContent : std::uint8_t { None = 0, Block = 1, MText = 2, Tolerance = 3 };

struct MLeaderPath {
  std::optional<Point2> dogleg_end;
  std::vector<Point2> vertices;  // arrowhead tip first, landing last
  bool operator==(const MLeaderPath&) const = default;
};

// The content with MText format codes removed and paragraph breaks as "\n".
std::string mleader_plain_text(std::string_view text);

class MLeader final : public EntityBase<MLeader> {
 public:
  std::vector<MLeaderPath> leaders;
  MLeaderContent content_kind = MLeaderContent::None;
  std::string text;
  Point2 content_location;
  std::optional<Point2> text_location;
  double text_height = 2.5;
  double arrow_size = 2.5;
  bool arrowhead = true;
  bool dogleg_enabled = true;
  bool landing_enabled = true;
  std::string style = "Standard";
  std::string block_name;  // block content
  std::vector<std::string> aux_strings;
  std::uint32_t aux_value = 0;
  std::vector<std::pair<std::uint32_t, std::string>> aux_entries_1, aux_entries_2;
  // The text's size as last painted, in drawing units; 0 = not measured. A cache written by draw.
  mutable double measured_width = 0.0;
  mutable double measured_height = 0.0;

  MLeader() = default;
  explicit MLeader(EntityId id) { id_ = id; }

  // Corners of the text box; none without text content.
  std::optional<std::pair<Point2, Point2>> text_box() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "MLeader"; }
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

 private:
  double height() const { return text_height > 0.0 ? text_height : 2.5; }
  Point2 anchor() const { return text_location.value_or(content_location); }
  bool text_on_left() const;
  template <class F>
  void for_each_point(F&& f) {
    for (MLeaderPath& l : leaders) {
      for (Point2& v : l.vertices) f(v);
      if (l.dogleg_end) f(*l.dogleg_end);
    }
    f(content_location);
    if (text_location) f(*text_location);
  }
};

}  // namespace orvo::cad::entities
