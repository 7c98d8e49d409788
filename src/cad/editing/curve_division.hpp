#pragma once
// Points along a curve: equal divisions (DIVIDE) and equal intervals from the start (MEASURE) of
// lines, circles, arcs, ellipses and polylines.

#include <orvo/cad/entities/entity.hpp>

#include <cstdint>
#include <vector>

namespace orvo::cad::editing {

// n + 1 points from the curve's start to its end, equally spaced along it (for a closed curve the
// last repeats the first); empty for kinds that cannot be divided, or n = 0.
std::vector<entities::Point2> divide_curve_points(const entities::Entity& e, std::uint32_t n);

// Whether the curve ends where it starts (circles, full ellipses, closed polylines).
bool is_closed_curve(const entities::Entity& e);

// The points at every multiple of `interval` along the curve from its start (the start itself
// excluded), walked over 1000 straight pieces; empty when the curve cannot be measured.
std::vector<entities::Point2> measure_curve_points(const entities::Entity& e, double interval);

}  // namespace orvo::cad::editing
