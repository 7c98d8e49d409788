#pragma once
// Solids of revolution from a closed profile in (r, h) coordinates: r the signed distance from
// the axis, h the position along it from `origin`. Callers give at least 3 points running
// counter-clockwise in the (r, h) plane with r >= 0. The revolve frame is N = unit(direction),
// u = world X (world Y when |N.x| >= 0.9) made orthogonal to N, v = N x u; angle 0 is the half-
// plane of u. A point is on the axis when |r| < 1e-10; a full turn is |angle - 2 pi| < 1e-10.
//
// revolve approximates the solid by planar facets in `segments` angular steps (one body
// "revolve"; a partial turn adds a start and an end cap and leaves the shell's closed flag
// clear). Errors (model untouched): InvalidFeature "revolve acisi pozitif olmali" (angle <= 0
// or NaN), "eksen yon vektoru sifir" (|direction| <= 1e-30).
//
// revolve_analytical builds a full turn from exact faces ("revolve_analytical"): a cylinder per
// segment parallel to the axis, a cone per segment meeting the axis at one end or changing both
// radius and height, a plane disc per segment from the axis outwards at one height. Partial
// turns and profiles with annular segments (both ends off the axis at one height) go to
// revolve unchanged. Error: "eksen yon vektoru sifir".
//
// validate_profile checks the count only: InvalidProfile "profil en az 3 nokta icermeli".

#include <dunmo/feature/feature_error.hpp>

#include <hovik/topo/model.hpp>
#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace dunmo::feature {

[[nodiscard]] kit::Result<std::vector<kit::Vec2>, FeatureError> validate_profile(std::vector<kit::Vec2> profile);

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> revolve(hovik::topo::Model& model,
                                                                        std::span<const kit::Vec2> profile,
                                                                        hovik::geom::Point3 origin,
                                                                        hovik::geom::Point3 direction, double angle,
                                                                        std::uint32_t segments);

[[nodiscard]] kit::Result<hovik::topo::BodyHandle, FeatureError> revolve_analytical(
    hovik::topo::Model& model, std::span<const kit::Vec2> profile, hovik::geom::Point3 origin,
    hovik::geom::Point3 direction, double angle, std::uint32_t segments);

// A segment with both ends strictly off the axis (r > 1e-10), at one height, of unequal radii.
bool has_annular_edges(std::span<const kit::Vec2> profile);

}  // namespace dunmo::feature
