#pragma once
// Reading association lists back: group lookup, the common property groups, polyline vertices,
// points, numbers and angles (radians in the list, degrees where the entity stores degrees).

#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <wirra/interp/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::core::lisp {

struct XY {
  double x = 0.0, y = 0.0;
};

// The cdr of the first (code . v) element; a list (code x y z) gives (x y z).
std::optional<wirra::Value> assoc_value(const wirra::Value& list, std::int32_t code);
void apply_common_pairs(cad::entities::EntityProperties& p, const wirra::Value& list);
std::vector<cad::entities::PolylineVertex> lwpolyline_vertices(const wirra::Value& list);
std::optional<XY> group_point2(const wirra::Value& list, std::int32_t code);
std::optional<double> group_real(const wirra::Value& list, std::int32_t code);
// Radians in the list, degrees out.
std::optional<double> group_angle_degrees(const wirra::Value& list, std::int32_t code);
std::optional<std::int32_t> group_int(const wirra::Value& list, std::int32_t code);
std::optional<std::string> group_text(const wirra::Value& list, std::int32_t code);
// "expected point (x y [z])", "bad point x", "bad point format", "bad point y".
kit::Result<XY, std::string> parse_point_value(const std::optional<wirra::Value>& value);

}  // namespace orvo::core::lisp
