#pragma once
// Face-level geometry of the boolean's keep-or-drop decision: a face's loops as polygons, whether a
// point lies on a face, a point strictly inside a face, and the classification of a whole face
// against the other body by a two-of-three ray-parity vote from a point just inside the face's
// own body (so coincident faces resolve by their orientation). Read-only; stale handles give the
// empty answer of each operation, never an error.

#include <hovik/boolean/classify.hpp>
#include <hovik/topo/model.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hovik::boolean {

enum class FaceClass : std::uint8_t { Inside, Outside };

// How far a classification point is moved into its own face's body (model units).
inline constexpr double kInsetStep = 0.004;

// The face's loops as point lists (each coedge's start vertex), loops of fewer than 3 points left
// out; the first polygon is taken as the outer boundary.
std::vector<std::vector<Point3>> face_loop_polygons(const topo::Model& model, topo::FaceHandle face);

// Coordinates of points along the plane frame's x and y axes.
std::vector<kit::Vec2> plane_coords(const geom::Frame& frame, std::span<const Point3> points);

enum class Periodicity : std::uint8_t { None, PeriodicU };
// (u, v) of each point, u unwrapped against the previous point by one `period` at most.
std::vector<kit::Vec2> loop_param_polygon(const geom::Surface& surface, Periodicity periodicity, double period,
                                          std::span<const Point3> points);

// Even-odd test without tolerance (a point exactly on a crossing does not count it).
bool point_in_polygon(kit::Vec2 p, std::span<const kit::Vec2> polygon);

// Plane faces: within max(tolerance, 1e-6) of the plane, inside the outer loop and in no hole.
// Curved faces: the point's parameters inside the outer loop's parameter polygon (no distance test).
bool point_on_face(const topo::Model& model, topo::FaceHandle face, Point3 point);

// A point strictly inside the face, none for a face without a usable loop polygon.
std::optional<Point3> face_interior_point(const topo::Model& model, topo::FaceHandle face);

// The point moved kInsetStep against the face's outward normal (unchanged where there is none).
Point3 inset_point(const topo::Model& model, topo::FaceHandle face, Point3 point);

// Inside or Outside of the body that `other` meshes; none for a face without an interior point.
std::optional<FaceClass> classify_face(const topo::Model& model, topo::FaceHandle face, const BodyClassifier& other);

}  // namespace hovik::boolean
