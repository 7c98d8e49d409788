#pragma once
// Block attributes as entities: Attrib, the value a block reference holds for one tag, and
// AttDef, the labelled field of a block being defined (drawn as "<TAG>"). Both are single-line
// texts; the screen drawing puts the text upright at the insertion point whatever its
// justification. Attribute flags use the DXF bits.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/insert.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::cad::entities {

inline constexpr std::uint16_t kAttributeInvisible = 1;
inline constexpr std::uint16_t kAttributeConstant = 2;
inline constexpr std::uint16_t kAttributeVerify = 4;
inline constexpr std::uint16_t kAttributePreset = 8;

// How ATTDISP reports a display mode: "Normal (per-attribute visibility)", "ON (all attributes
// visible)", "OFF (all attributes hidden)".
std::string_view attribute_display_label(AttributeDisplay mode);

// Placement shared by both kinds.
struct AttributePlacement {
  Point2 pos;
  double height = 2.5;
  double rotation = 0.0;  // degrees
  double width_factor = 1.0;
  double oblique = 0.0;
  std::string style;
  std::uint8_t halign = 0;  // 0 Left, 1 Center, 2 Right, 3 Aligned, 4 Middle, 5 Fit
  std::uint8_t valign = 0;  // 0 Baseline, 1 Bottom, 2 Middle, 3 Top
  std::optional<Point2> alignment_point;

  void translate(double dx, double dy);
  void rotate(Point2 base, double angle);
  void scale(Point2 base, double factor);
  void mirror(Point2 a, Point2 b);
  // Upright text with its lower left corner at pos, at least 8 px high.
  void draw_text(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted, std::string_view text) const;
};

class Attrib final : public EntityBase<Attrib> {
 public:
  AttributePlacement place;
  std::string value;
  std::string tag;
  std::uint16_t flags = 0;
  std::string prompt;
  bool attribute_option = false;
  std::optional<double> known_width;

  Attrib() = default;
  Attrib(EntityId id, std::string attribute_tag, std::string attribute_value, Point2 pos, double height);

  bool invisible() const { return (flags & kAttributeInvisible) != 0; }
  bool constant() const { return (flags & kAttributeConstant) != 0; }
  // The record a block reference keeps for this attribute.
  AttributeRecord record() const;

  Bounds2D bounds() const override { return record().bounds(); }
  std::string_view type_name() const override { return "Attrib"; }
  std::uint64_t cache_key() const override;
  // Nothing when the display mode hides it.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override { place.translate(dx, dy); }
  void rotate(Point2 base, double angle) override { place.rotate(base, angle); }
  void scale(Point2 base, double factor) override { place.scale(base, factor); }
  void mirror(Point2 p1, Point2 p2) override { place.mirror(p1, p2); }
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

class AttDef final : public EntityBase<AttDef> {
 public:
  AttributePlacement place;
  std::string default_value;
  std::string tag;
  std::string prompt;
  std::uint16_t flags = 0;
  bool attribute_option = false;

  AttDef() = default;
  AttDef(EntityId id, std::string definition_tag, std::string definition_prompt, std::string default_text, Point2 pos,
         double height);

  bool invisible() const { return (flags & kAttributeInvisible) != 0; }
  bool constant() const { return (flags & kAttributeConstant) != 0; }
  // The attribute a new block reference gets from this definition, moved by the reference's
  // insertion offset: the default value, the flags and the placement.
  Attrib instantiate(EntityId id, Point2 offset) const;

  // Width from the longest of tag, prompt and shown default; rotation does not enter it.
  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "AttDef"; }
  std::uint64_t cache_key() const override;
  // Always drawn, as "<TAG>".
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override { place.translate(dx, dy); }
  void rotate(Point2 base, double angle) override { place.rotate(base, angle); }
  void scale(Point2 base, double factor) override { place.scale(base, factor); }
  void mirror(Point2 p1, Point2 p2) override { place.mirror(p1, p2); }
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
