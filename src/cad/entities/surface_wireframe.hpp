#pragma once
// The two routines the surface entities need from outside their kind: the display wireframe
// decoded from a surface's ACIS data when it has none yet, and a NURBS surface record as a kernel
// B-spline surface.

#include <orvo/cad/entities/surface.hpp>

#include <hovik/geom/nurbs.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::cad::entities {

// True when the entity has wire segments afterwards; an entity that has some is never decoded again.
bool ensure_surface_wireframe(SurfaceEntity& surface);

// Nothing unless both counts are at least 2, the points fill the net and both degrees are set,
// or when the kernel refuses the data. Weights that do not match the points are dropped.
std::optional<hovik::geom::BSplineSurface> nurb_surface_to_bspline(const NurbSurfaceRecord& record);

}  // namespace orvo::cad::entities
