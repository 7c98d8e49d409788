#pragma once
// Two text kinds read from files but not laid out as text: arc-aligned text and RText. Each keeps
// its file record whole and shows a placeholder rectangle of its extent with a short name.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::cad::entities {

// The file's ARCALIGNEDTEXT record.
struct ArcAlignedTextRecord {
  std::string text;
  std::string font = "Arial";
  std::string bigfont;
  std::string style = "Standard";
  kit::Vec3 center;
  double radius = 10.0;
  double width_factor = 1.0;
  double height = 2.5;
  double char_spacing = 0.0;
  double offset = 0.0;
  double right_offset = 0.0;
  double left_offset = 0.0;
  double start_angle = 0.0;  // radians
  double end_angle = 3.14159265358979323846;
  bool is_reversed = false;
  std::int16_t direction = 0;
  std::int16_t alignment = 0;
  std::int16_t position = 0;
  bool bold = false, italic = false, underline = false;
  std::int16_t wizard_flag = 0;
  std::string arc_handle;
  bool operator==(const ArcAlignedTextRecord&) const = default;
};

// The file's RTEXT record.
struct RTextRecord {
  kit::Vec3 insertion_point;
  double height = 2.5;
  double rotation = 0.0;  // radians
  std::string style = "Standard";
  std::string expression;
  std::int16_t type_flags = 0;
  std::vector<std::uint8_t> proxy_graphics;
  bool operator==(const RTextRecord&) const = default;
};

class ArcAlignedTextEntity final : public EntityBase<ArcAlignedTextEntity> {
 public:
  ArcAlignedTextRecord record;

  ArcAlignedTextEntity() = default;
  ArcAlignedTextEntity(EntityId id, ArcAlignedTextRecord r);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "ArcAlignedText"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

class RTextEntity final : public EntityBase<RTextEntity> {
 public:
  RTextRecord record;

  RTextEntity() = default;
  RTextEntity(EntityId id, RTextRecord r);

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "RText"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override;
  std::vector<SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t, Point2) override { return false; }
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

}  // namespace orvo::cad::entities
