#pragma once
// Rigid motions and mirrors of whole bodies, in place. Geometry changes (vertex points, curves,
// surfaces); every topological handle stays. Each vertex, curve and surface reached from the
// body's loops moves exactly once, even when shared. Both operations check before changing
// anything.

#include <hovik/geom/frame.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

namespace hovik::topo {

// Reflects the body in the plane through `point` with normal `normal` (any length >= 1e-12) and
// inverts `same_sense` of its faces. NoSuchBody for a stale body, NotRigid for a short or
// non-finite normal or a non-finite plane point.
[[nodiscard]] kit::Result<void, TransformError> mirror_body(Model& model, BodyHandle body, Point3 point, Point3 normal);

// Applies a proper rigid motion: the 3x3 block must be orthonormal within 1e-9 with a positive
// determinant (NotRigid otherwise); a non-finite entry anywhere is refused as NotRigid too.
[[nodiscard]] kit::Result<void, TransformError> transform_body(Model& model, BodyHandle body, const geom::Transform& t);

// Rotation by `angle` about the unit `axis` through the origin, then translation by `translation`.
// An angle of exactly 0 gives the identity block. The axis is used as given.
geom::Transform rotation_translation(Point3 axis, double angle, Point3 translation);

}  // namespace hovik::topo
