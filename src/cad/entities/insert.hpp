#pragma once
// A block reference: a named block definition placed at a point with scales and a rotation,
// optionally repeated as a grid of rows and columns, with its attributes, a clip boundary and,
// for a dynamic block, its own copy of the block's dynamic data and parameter values.
//
// The contents are drawn by the block renderer, not here; this kind answers for them through two
// caches the preparation and drawing code fill: the world box of the contents and their flattened
// world primitives. Every transform clears both.

#include <orvo/cad/entities/block_primitive.hpp>
#include <orvo/cad/entities/dynamic_block.hpp>
#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvo::cad::entities {

// The attribute record a reference carries: the fields its bounds, grips and transforms read.
struct AttributeRecord {
  std::string value;
  std::string tag;
  Point2 insertion;
  std::optional<Point2> alignment_point;
  double height = 2.5;
  double rotation = 0.0;  // degrees
  double width_factor = 1.0;
  std::uint8_t halign = 0;  // 0 Left, 1 Center, 2 Right, 3 Aligned, 4 Middle, 5 Fit
  std::uint8_t valign = 0;  // 0 Baseline, 1 Bottom, 2 Middle, 3 Top
  std::uint16_t flags = 0;  // bit 0 invisible, bit 1 constant
  std::optional<double> known_width;
  bool operator==(const AttributeRecord&) const = default;

  bool invisible() const { return (flags & 1) != 0; }
  // The rotated box of the value text.
  Bounds2D bounds() const;
};

// The attribute display mode of ATTDISP: which attributes the drawing shows.
enum class AttributeDisplay : std::uint8_t { Normal = 0, On = 1, Off = 2 };
AttributeDisplay attribute_display_mode();
void set_attribute_display_mode(AttributeDisplay mode);
bool attribute_shown(const AttributeRecord& a);

// A clip boundary as a polygon: more than two points as stored; two points without the polygon
// flag are the corners of a rectangle (none when it has no width or height); otherwise none.
std::optional<std::vector<Point2>> clip_boundary_polygon(const std::vector<Point2>& points, bool is_polygon);

// A rotation a dynamic rotation parameter applies to the block's contents.
struct DynamicRotation {
  std::vector<std::uint64_t> rotate_indices;  // empty: the whole block
  std::string name;
  Point2 base_point;  // block coordinates
  double angle = 0.0;  // radians
  bool operator==(const DynamicRotation&) const = default;
};

class Insert final : public EntityBase<Insert> {
 public:
  // Fields in record order (the snapshot stores them positionally; the caches are not stored).
  std::string block_name;
  Point2 insertion_point;
  double x_scale = 1.0, y_scale = 1.0, z_scale = 1.0;
  double rotation = 0.0;  // degrees
  std::uint16_t column_count = 1;
  std::uint16_t row_count = 1;
  double column_spacing = 0.0;
  double row_spacing = 0.0;
  bool has_attributes = false;
  std::vector<AttributeRecord> attributes;
  std::optional<std::string> visibility_state;
  std::vector<std::string> lookup_labels;
  std::optional<Point2> lookup_grip_position;
  std::optional<DynamicBlockData> dynamic_block;
  std::optional<std::uint64_t> lookup_index;
  std::vector<double> lookup_values;
  std::optional<Point2> xy_parameter_point;
  std::optional<std::string> extra_name;
  std::uint8_t block_unit = 0;  // index into insert_unit_name
  double unit_factor = 1.0;
  bool annotative = false;
  bool flipped = false;
  std::vector<double> rotation_values;     // degrees, by rotation parameter
  std::vector<Point2> linear_grip_offsets;  // by visible linear grip
  std::vector<Point2> move_offsets;         // by Move action
  std::vector<Point2> clip_boundary;        // block coordinates
  bool clip_enabled = false;
  bool clip_polygonal = false;
  bool clip_inverted = false;
  std::optional<Bounds2D> cached_bounds;
  std::optional<std::vector<BlockPrimitive>> cached_primitives;

  Insert() = default;
  // A plain reference: scales 1, rotation 0, one column and row, no attributes, clip or caches.
  Insert(EntityId id, std::string name, double x, double y);

  // Block coordinates to world: insertion point + R(rotation) (x * x_scale, y * y_scale).
  Point2 to_world(Point2 local) const;
  void clear_caches();

  // Picks a row of the dynamic block's lookup table and applies it; false when there is no
  // such row (nothing changes then).
  bool set_lookup_index(std::uint64_t index);

  // The grip list: insertion point, attribute points, lookup grip, dynamic grips.
  std::vector<SnapPoint> grip_list() const;

  // Dynamic-block queries.
  static bool entity_visible_in_state(const DynamicBlockData& data, std::string_view handle,
                                      const std::optional<std::string>& state);
  std::vector<DynamicRotation> dynamic_rotations() const;
  Point2 rotate_by_dynamic_parameters(Point2 local) const;
  std::vector<std::pair<std::size_t, Point2>> linear_grip_positions() const;
  std::vector<Point2> linear_grip_points() const;
  std::vector<Point2> rotation_grip_points() const;
  std::vector<std::pair<std::size_t, Point2>> move_grip_points() const;

  Bounds2D bounds() const override;
  std::string_view type_name() const override;
  // A screen marker only: the contents are drawn by the block renderer.
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override;
  bool hit_test(Point2 p, double tolerance) const override;
  std::vector<SnapPoint> snap_points() const override { return grip_list(); }
  std::vector<SnapPoint> grip_points() const override { return grip_list(); }
  bool move_grip(std::size_t index, Point2 to) override;
  void translate(double dx, double dy) override;
  void rotate(Point2 base, double angle) override;
  void scale(Point2 base, double factor) override;
  void mirror(Point2 p1, Point2 p2) override;
  bool crosses_window(Point2 min, Point2 max) const override;
  bool inside_window(Point2 min, Point2 max) const override;
};

// The name of a block unit ("Unitless", "Inches", ... "Parsecs"); empty beyond 20.
std::string_view insert_unit_name(std::uint8_t unit);

// Linear grips of the current state: (linear parameter index, grip).
std::vector<std::pair<std::size_t, const DynamicGrip*>> dynamic_block_grips(const DynamicBlockData& data,
                                                                            const std::optional<std::string>& state);
// Rotation grips of the current state: (rotation parameter index, grip).
std::vector<std::pair<std::size_t, const DynamicGrip*>> rotation_grips_in_state(
    const DynamicBlockData& data, const std::optional<std::string>& state);

// The hit test of a reference: clip boundary, attributes, then the cached primitives, falling
// back to the insertion point (within 2t) outside the cached box or without primitives.
bool insert_hit_test(const Insert& ins, Point2 p, double t);

}  // namespace orvo::cad::entities
