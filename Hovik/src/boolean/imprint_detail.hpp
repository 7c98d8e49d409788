#pragma once
// Helpers shared by the imprint steps' files; nothing outside this folder calls them.

#include <hovik/geom/curve.hpp>
#include <hovik/kernel_error.hpp>
#include <hovik/topo/edit.hpp>
#include <hovik/topo/model.hpp>
#include <kit/result.hpp>

#include <optional>
#include <span>

namespace hovik::boolean::detail {

using geom::Point3;

// True when the closed polygon runs clockwise about the face's outward normal, so that a hole
// made from it would get a new face wound the wrong way.
bool hole_runs_clockwise(const topo::Model& model, topo::FaceHandle face, std::span<const Point3> points);

// The same circle or ellipse traversed the other way (y and z of its frame negated); other kinds
// unchanged.
geom::Curve reversed_conic(const geom::Curve& curve);

// The curve for an edge from `from` to `to`: circles and ellipses run towards increasing angle
// (as edges and the edge sampler assume), so the conic is reversed when the short way from
// `from` to `to` runs against its angle.
geom::Curve conic_for_arc(const geom::Curve& curve, Point3 from, Point3 to);

// The checks and the split of imprint_chain; `curves` is empty (straight edges) or holds one
// optional curve per edge of the chain.
[[nodiscard]] kit::Result<topo::SplitFaceResult, KernelError> insert_chain(
    topo::Model& model, topo::FaceHandle face, std::span<const Point3> points,
    std::span<const std::optional<geom::Curve>> curves);

}  // namespace hovik::boolean::detail
