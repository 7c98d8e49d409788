#pragma once
// TRIM, EXTEND and BREAK cannot cut a spline, so a picked spline is first replaced by an open
// polyline through its cached samples.

#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>

#include <optional>
#include <vector>

namespace orvo::cad::editing {

// Open vertex list through the samples (bulges and widths 0); empty for fewer than 2 samples.
std::vector<entities::PolylineVertex> spline_polyline_vertices(const std::vector<entities::Point2>& samples);

// The replacement polyline under `id`, with the spline's common properties; none when the spline
// has fewer than 2 samples.
std::optional<entities::Polyline> spline_to_polyline(const entities::Spline& spline, entities::EntityId id);

}  // namespace orvo::cad::editing
