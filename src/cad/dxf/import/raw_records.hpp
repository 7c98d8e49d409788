#pragma once
// Entity kinds the DXF library keeps in raw form (type name and pairs): the few whose geometry
// the import reads from those pairs. Each reader is bounded by the pairs it is given.

#include <tarsk/entities/records.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::cad::dxf::import {

struct RawEllipse {
  kit::Vec3 center;
  kit::Vec3 major_axis{1, 0, 0};  // relative to the centre
  double ratio = 1.0;
  double start_param = 0.0;
  double end_param = 6.283185307179586;
};
struct RawSpline {
  std::int16_t flags = 0;  // bit 0 closed
  std::uint8_t degree = 3;
  std::vector<double> knots, weights;
  std::vector<kit::Vec3> control_points, fit_points;
};

// None when the record is not of that DXF type.
std::optional<RawEllipse> read_raw_ellipse(const tarsk::ProxyEntity& raw);
std::optional<RawSpline> read_raw_spline(const tarsk::ProxyEntity& raw);

}  // namespace orvo::cad::dxf::import
