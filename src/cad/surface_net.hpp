#pragma once
// NURBS surfaces from drawing geometry: Coons patches bounded by four sampled curves or one closed
// curve, blends that bridge the u-max edges of two surfaces, extension of a surface past its u-max
// edge, and the rolling-ball fillet along the intersection of two surfaces. Everything returns
// point grids or fitted surfaces; adding entities to a drawing is the commands' business.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/surface_wireframe.hpp>

#include <hovik/geom/nurbs.hpp>
#include <hovik/geom/skin.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad {

using NetPoint = kit::Vec3;
using PointGrid = std::vector<std::vector<NetPoint>>;  // rows of points

// The control net of a drawing's NURBS surface is the surface entity's record; it becomes a
// kernel surface through nurb_surface_to_bspline.
using NurbSurface = entities::NurbSurfaceRecord;
using entities::nurb_surface_to_bspline;

// The fitted surface as a control net.
[[nodiscard]] NurbSurface to_nurb_surface(const hovik::geom::SkinnedSurface& s);

// n points along a circle, arc, line or 2D polyline (bulges ignored), in the plane z = 0; none for
// other kinds or a polyline of fewer than two vertices.
[[nodiscard]] std::optional<std::vector<NetPoint>> sample_curve_points(const entities::Entity& entity, std::size_t n);

// Whether a sampled curve counts as closed for a patch: a circle, or a closed polyline of more
// than two vertices.
[[nodiscard]] bool is_closed_curve(const entities::Entity& entity);

// A copy of the points, reversed when the last point is strictly nearer the reference.
[[nodiscard]] std::vector<NetPoint> orient_toward(std::span<const NetPoint> points, NetPoint reference);

// The Coons patch of two opposite sides c0, c1 and the other two d0, d1 (all non-empty).
[[nodiscard]] PointGrid coons_patch_grid(std::span<const NetPoint> c0, std::span<const NetPoint> c1,
                                         std::span<const NetPoint> d0, std::span<const NetPoint> d1);

struct SampledCurve {
  std::vector<NetPoint> points;
  bool closed = false;
};

// The patch grid of the SURFPATCH selection, sampled in order: four edges (opposite sides first),
// or one closed curve split into quarters. Error texts as the command reports them.
[[nodiscard]] kit::Result<PointGrid, std::string> patch_grid_from_curves(std::span<const SampledCurve> curves);

// Fits a patch over the selected curves (sampled with 64 points each) into a new control net.
[[nodiscard]] kit::Result<NurbSurface, std::string> patch_surface(std::span<const entities::Entity* const> curves);

struct EdgeSamples {
  std::vector<NetPoint> points;  // 16 along u = u-max, v increasing
  std::vector<NetPoint> du;      // dS/du at each
};
[[nodiscard]] EdgeSamples surface_edge_samples(const hovik::geom::BSplineSurface& surface);

// 9 rows of 16 points bridging A's u-max edge (row 0) to B's (row 8) with cubic Hermite rows.
[[nodiscard]] kit::Result<PointGrid, std::string> surf_blend(const NurbSurface& a, const NurbSurface& b);

// The surface extended by `distance` past its u-max edge, fitted with `density` isolines.
[[nodiscard]] kit::Result<NurbSurface, std::string> extend_surface(const NurbSurface& surface, double distance,
                                                                   std::uint32_t density);

// The rolling-ball fillet of radius r along the intersection of A and B: one row of 9 points per
// station (at most 16), from A's side to B's.
[[nodiscard]] kit::Result<PointGrid, std::string> surface_fillet(const NurbSurface& a, const NurbSurface& b, double radius);

}  // namespace orvo::cad
