#pragma once
// 2D and 3D polylines: a chain of vertices with straight or bulged (circular) segments, optionally
// closed, with a start and end width per segment. A 3D polyline differs only by its type name.

#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {

struct PolylineVertex {
  double x = 0.0, y = 0.0;
  double bulge = 0.0;  // tan(included angle / 4); > 0 counter-clockwise
  double start_width = 0.0;
  double end_width = 0.0;
  constexpr bool operator==(const PolylineVertex&) const = default;
};

// The arc of a bulged segment from a to b.
struct BulgeArc {
  Point2 center;
  double radius = 0.0;
  double start = 0.0;  // angle of a about the centre
  double sweep = 0.0;  // signed included angle 4 atan(bulge)
};
BulgeArc bulge_arc(Point2 a, Point2 b, double bulge);

class Polyline final : public EntityBase<Polyline> {
 public:
  std::vector<PolylineVertex> vertices;
  std::optional<std::string_view> display_name;  // static text only
  bool closed = false;
  bool is_3d = false;
  bool linetype_generation = false;

  Polyline() = default;
  Polyline(EntityId id, std::vector<PolylineVertex> verts, bool is_closed);

  std::size_t segment_count() const;
  // Vertex indices (from, to) of segment i.
  std::pair<std::size_t, std::size_t> segment(std::size_t i) const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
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
