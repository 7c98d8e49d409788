#pragma once
// Straight faceted prisms from a closed profile in the world XY plane.
//
// extrude copies the profile (at least 3 points, counter-clockwise seen from +z, the first not
// repeated) along the unit of `direction` by the signed `distance` and joins the two copies
// with one planar side per profile segment. The body "extrude" has 2n vertices (the profile
// first, then its copy), 3n line edges and n + 2 faces: bottom (normal -u), top (u), then the
// sides in profile order. A negative distance builds the prism for -distance and moves it by
// distance * u, so it lies between the profile and its moved copy.
// Error: InvalidFeature "yon vektoru sifir" when |direction| <= 1e-30 (model untouched).
//
// extrude_tapered does the same with the far copy offset inwards by |distance| * tan(taper)
// (radians, positive narrows); its edges stay parallel to the profile's, so every side is a
// planar trapezoid. Errors: "yon vektoru sifir"; InvalidFeature "extrude: taper must be a finite
// angle below 90 degrees" and "extrude: taper collapses the profile" (an offset edge vanishes
// or turns round). Neither check touches the model.

#include <dunmo/feature/feature_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <span>

namespace dunmo::feature {

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> extrude(hovik::topo::Model& model,
                                                                        std::span<const kit::Vec2> profile,
                                                                        hovik::geom::Point3 direction,
                                                                        double distance);

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> extrude_tapered(
    hovik::topo::Model& model, std::span<const kit::Vec2> profile, hovik::geom::Point3 direction, double distance,
    double taper);

}  // namespace dunmo::feature
