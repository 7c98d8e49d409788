#pragma once
// Primitive solid builders. Each adds exactly one new body (one lump, one closed shell) to the
// model, sharing nothing with existing records, axis-aligned with world +z up, and returns its
// handle. Faces run counter-clockwise seen from outside; every edge has two coedges of opposite
// sense; V − E + F = 2.
//
// Dimensions are checked where they enter the kernel: a non-finite value, or a zero or negative
// radius or height, is refused with InvalidGeometry before anything is created (a zero size would
// make coincident vertices and NaN line directions). A negative box size is taken by its
// magnitude (the box keeps its centre).

#include <hovik/kernel_error.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace hovik::topo {

// "box": 8 vertices, 12 line edges, 6 planar faces (bottom, top, -y, +x, +y, -x).
[[nodiscard]] kit::Result<BodyHandle, KernelError> make_box(Model& model, double size_x, double size_y, double size_z,
                                                            Point3 centre);
// "cylinder": four side faces on one Cylinder surface (quarter turns), bottom and top caps.
[[nodiscard]] kit::Result<BodyHandle, KernelError> make_cylinder(Model& model, double radius, double height,
                                                                 Point3 base_centre);
// "cone": a truncated cone, top radius radius/2, on one Cone surface; caps at both ends.
[[nodiscard]] kit::Result<BodyHandle, KernelError> make_cone(Model& model, double radius, double height,
                                                             Point3 base_centre);
// "sphere": eight octant faces on one Sphere surface, 12 quarter great circles.
[[nodiscard]] kit::Result<BodyHandle, KernelError> make_sphere(Model& model, double radius, Point3 centre);
// "pyramid" (|top_radius| < 1e-12) or "pyramid frustum": 3 to 64 sides (below 4 gives 3).
[[nodiscard]] kit::Result<BodyHandle, KernelError> make_pyramid(Model& model, double base_radius, double top_radius,
                                                                double height, std::uint64_t sides, Point3 base_centre);
// "loft": planar faces between two closed polygons of equal count (>= 3). None for too few or
// unequal points, consecutive points closer than 1e-12 (records made before that stay), or
// non-finite points (refused before anything is made).
std::optional<BodyHandle> loft_two_sections(Model& model, std::span<const Point3> section_a,
                                            std::span<const Point3> section_b);

// The rim rule of the cylinder and cone: a quarter Circle about the axis through `axis_centre`
// when p and q lie on the rim of radius `rim_radius` at one height, else a Line; inserted into
// the model's curves.
CurveHandle rim_edge_curve(Model& model, Point3 p, Point3 q, Point3 axis_centre, double rim_radius);

}  // namespace hovik::topo
