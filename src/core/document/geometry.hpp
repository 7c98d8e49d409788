#pragma once
// Small geometry routines shared by the document layer: the object coordinate system of an
// extrusion direction, bulge segments, world outlines and world boxes of entities.

#include <orvo/cad/entities/entity.hpp>

#include <kit/vec.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orvo::core::document {

// X, Y, Z axes of the object coordinate system of an extrusion direction (DXF arbitrary axis rule).
struct Ocs {
  kit::Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};

  static Ocs from_normal(kit::Vec3 n);
  // x*X + y*Y + elevation*Z, projected on the world XY plane.
  cad::entities::Point2 to_world(cad::entities::Point2 local, double elevation) const;
  bool operator==(const Ocs&) const = default;
};

// Points of a polyline segment from p1 to p2 with a bulge: count + 1 arc points, or the two ends
// when straight, or p1 alone when the ends coincide.
std::vector<cad::entities::Point2> bulge_segment_points(cad::entities::Point2 p1, cad::entities::Point2 p2, double bulge,
                                                        int count);

// Local outlines of the planar kinds, mapped through an OCS; entity_outline_points dispatches to them.
struct PolylineVertex2 {
  double x = 0, y = 0, bulge = 0, start_width = 0, end_width = 0;
};
std::vector<cad::entities::Point2> circle_outline(const Ocs& ocs, double elevation, cad::entities::Point2 center,
                                                  double radius);
std::vector<cad::entities::Point2> arc_outline(const Ocs& ocs, double elevation, cad::entities::Point2 center,
                                               double radius, double start, double end);
std::optional<std::vector<cad::entities::Point2>> polyline_outline(const Ocs& ocs, double elevation,
                                                                   std::span<const PolylineVertex2> vertices,
                                                                   bool closed);
// Solid and Trace: first, second, fourth, third corner, then the first again.
std::vector<cad::entities::Point2> quad_outline(const Ocs& ocs, double elevation,
                                                const std::array<cad::entities::Point2, 4>& corners);

// World outline of an entity with an extrusion, or none for kinds without one.
std::optional<std::vector<cad::entities::Point2>> entity_outline_points(const cad::entities::Entity& e);
// World box of an entity with an extrusion, or none.
std::optional<cad::entities::Bounds2D> entity_world_bounds(const cad::entities::Entity& e);

}  // namespace orvo::core::document
