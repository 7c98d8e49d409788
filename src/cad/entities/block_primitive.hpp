#pragma once
// The flattened, world-space drawing primitives a block reference keeps of its placed contents,
// with the hit and window tests that picking and selection run on them.

#include <orvo/cad/entities/bounds.hpp>
#include <orvo/cad/entities/pattern_line.hpp>
#include <orvo/cad/entities/text.hpp>


#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace orvo::cad::entities {

struct PrimitiveVertex {
  Point2 point;
  double start_width = 0.0;
  double end_width = 0.0;
  bool operator==(const PrimitiveVertex&) const = default;
};

namespace prim {
struct Segment {
  Point2 start, end;
  bool operator==(const Segment&) const = default;
};
struct Circle {
  double radius = 0.0;
  Point2 center;
  bool operator==(const Circle&) const = default;
};
struct Arc {
  double radius = 0.0;
  double start_angle = 0.0, end_angle = 0.0;  // radians, counter-clockwise
  Point2 center;
  bool operator==(const Arc&) const = default;
};
struct Polyline {
  bool closed = false;
  std::vector<PrimitiveVertex> vertices;  // straight segments: bulges are not kept
  bool operator==(const Polyline&) const = default;
};
// Corners in solid order: the outline runs 0, 1, 3, 2; equal 2 and 3 make a triangle.
struct Quad {
  std::array<Point2, 4> corners;
  bool operator==(const Quad&) const = default;
};
struct TextBox {
  double height = 0.0, width = 0.0;  // full extents
  std::shared_ptr<const Text> text;  // immutable once built, so copies may share it
  Point2 center;
  // The owned text compares by presence only: entities have no value equality.
  bool operator==(const TextBox& o) const {
    return height == o.height && width == o.width && (text != nullptr) == (o.text != nullptr) && center == o.center;
  }
};
struct HatchFill {
  bool filled = false;
  bool double_lines = false;
  std::vector<std::vector<Point2>> loops;
  std::vector<PatternLine> pattern_lines;
  bool operator==(const HatchFill&) const = default;
};
}  // namespace prim

using BlockPrimitive =
    std::variant<prim::Segment, prim::Circle, prim::Arc, prim::Polyline, prim::Quad, prim::TextBox, prim::HatchFill>;

// Even-odd containment: an edge counts when exactly one end lies above q.y and its x at that
// height is greater than q.x.
bool point_in_polygon(std::span<const Point2> polygon, Point2 q);

// Picking test of one primitive with the square aperture t.
bool primitive_hit(const BlockPrimitive& p, Point2 q, double t);
// Whether a primitive meets the window [min, max] (borders count).
bool primitive_crosses_window(const BlockPrimitive& p, Point2 min, Point2 max);
bool block_primitives_cross_window(std::span<const BlockPrimitive> prims, Point2 min, Point2 max);
// Folds the primitive's extent into b.
void add_primitive_bounds(Bounds2D& b, const BlockPrimitive& p);

}  // namespace orvo::cad::entities
