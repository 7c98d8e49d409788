#pragma once
// Associative arrays: one entity that owns source entities and shows them repeated in a
// rectangular grid, a polar ring or along a path. Items are regenerated from the parameters by
// every operation, never stored; their number is capped (kMaxArrayItems) so that a damaged or
// hostile file cannot make an operation build an unbounded list.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orvo::cad::entities {

inline constexpr std::uint64_t kMaxArrayItems = 100'000;

enum class ArrayKind : std::uint8_t { Rectangular = 0, Polar = 1, Path = 2 };

// Maps p by form 0: p + offset; 1: centre + R(angle)(p - centre); 2: pivot + R(angle)(p - pivot) + offset.
struct ItemTransform {
  std::uint8_t form = 0;
  Point2 offset;
  double angle = 0.0;
  Point2 pivot;  // the rotation centre of forms 1 and 2
  bool operator==(const ItemTransform&) const = default;
};

Point2 apply_item_transform(const ItemTransform& t, Point2 p);
Point2 invert_item_transform(const ItemTransform& t, Point2 p);

// rows x columns, or nothing when the product overflows or exceeds kMaxArrayItems.
std::optional<std::uint64_t> checked_grid_items(std::uint64_t rows, std::uint64_t columns);
// A point along the path at distance d, continuing straight beyond its last point.
Point2 path_point_at(const std::vector<Point2>& path, double d);

class Array final : public EntityBase<Array> {
 public:
  std::vector<std::unique_ptr<Entity>> sources;
  std::vector<Point2> path;
  std::uint64_t rows = 1;
  std::uint64_t columns = 1;
  double row_spacing = 0.0;
  double column_spacing = 0.0;
  double axis_angle = 0.0;  // radians
  Point2 base_point;
  std::uint64_t count = 1;
  double fill_angle = 6.283185307179586;  // radians
  double path_spacing = 0.0;
  bool rotate_items = true;
  ArrayKind kind = ArrayKind::Rectangular;

  Array() = default;
  explicit Array(EntityId id, ArrayKind array_kind = ArrayKind::Rectangular) : kind(array_kind) { id_ = id; }
  Array(const Array& other);
  Array& operator=(const Array& other);
  Array(Array&&) = default;
  Array& operator=(Array&&) = default;
  ~Array() override = default;

  // Whether rows x columns and count lie within the item limit.
  bool within_item_limit() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override { return "Array"; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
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
  void move_all(Point2 e);
};

// In item order; at most kMaxArrayItems entries whatever the parameters say.
std::vector<ItemTransform> array_item_transforms(const Array& a);
// The first grip of the first source, else the lower-left of all source boxes, else (0, 0).
Point2 array_reference_point(const std::vector<std::unique_ptr<Entity>>& sources);

}  // namespace orvo::cad::entities
